# Tests of the OCR G2 edge-tracer search; the rendered lines need the text kit (host only).
readerd_test(ocr_result_checks_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_checks_test.cpp LIBS ${OCR_TEST_LIBS})
if(TARGET testkit_text AND TARGET decoder_ocr_fonts)
  foreach(name search_line character_regions character_reading)
    readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
      LIBS ${OCR_TEST_LIBS} HOST_ONLY)
  endforeach()
endif()
if(TARGET testkit_text AND TARGET decoder_ocr_fonts AND TARGET decoder_property_fill)
  readerd_test(ocr_edge_tracer_string_searcher_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/edge_tracer_string_searcher_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
