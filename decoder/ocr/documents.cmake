# The OCR document layer that works on read text and character records: the JSON result, date
# extraction, the documents' check rules and the string searcher's records.
readerd_library(decoder_ocr_documents
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/ocr_json.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/date_extraction.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/document_checks.cpp
  INCLUDES ${CMAKE_CURRENT_LIST_DIR}/include
  DEPS decoder_core)
