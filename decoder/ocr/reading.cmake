# OCR recognition on measured cells: the correlation engine the fonts share.
readerd_library(decoder_ocr_reading
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/character_correlation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/static_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/dynamic_font.cpp
  DEPS decoder_ocr settings)

# The line searches that find printed lines around a code-search candidate (classic and OCR G2 slots),
# the grouping of lines into layouts and the OCR G2 slot settings.
readerd_library(decoder_ocr_lines
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/line_search_kit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/string_line_searcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/multi_line_grouping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/ocrg2_line_searcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/ocrg2_slot.cpp
  DEPS decoder_ocr decoder_engine)

# The classic fonts with their own checks and the font registry, over the generated sample tables.
if(TARGET decoder_ocr_fonts)
  readerd_library(decoder_ocr_fontset
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/src/classic_fonts.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/font_list.cpp
    DEPS decoder_ocr_reading decoder_ocr_fonts decoder_ocr_lines)
endif()

# The string reader over the font registry: the cell walk, candidates and the OCR G2 line reading.
if(TARGET decoder_ocr_fontset)
  readerd_library(decoder_ocr_reader
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/src/string_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/multi_font_reader.cpp
      ${CMAKE_CURRENT_LIST_DIR}/src/line_surroundings.cpp
    DEPS decoder_ocr_fontset decoder_engine)
endif()
