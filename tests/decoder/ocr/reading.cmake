readerd_test(ocr_character_correlation_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/character_correlation_test.cpp
  LIBS decoder_ocr_reading)
