# OCR recognition on measured cells: the correlation engine the fonts share.
readerd_library(decoder_ocr_reading
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/character_correlation.cpp
  DEPS decoder_ocr settings)
