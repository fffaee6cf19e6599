# The document readers over the string reader (travel documents) and the OCR add-on.
if(TARGET decoder_ocr_reader)
  readerd_library(decoder_ocr_readers
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/src/passport_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/isbn_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/shuno_daiko_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/product_key_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/fast_ocrg2_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/common_line_reader.cpp
    DEPS decoder_ocr_reader decoder_ocr_documents decoder_ocr_search decoder_property)
endif()
if(TARGET decoder_ocr_readers)
  readerd_library(decoder_ocr_addon
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/ocr_addon.cpp
    DEPS decoder_ocr_readers decoder_ocr_search decoder_ocr_lines decoder_property)
endif()
