# The OCR G2 edge-tracer string search: search line, character regions, reading, result checks.
readerd_library(decoder_ocr_search
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/search_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/character_regions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/character_reading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/result_checks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/edge_tracer_string_searcher.cpp
  DEPS decoder_ocr decoder_ocr_reading decoder_ocr_documents decoder_engine)
