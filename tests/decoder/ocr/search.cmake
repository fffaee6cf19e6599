# Tests of the OCR G2 edge-tracer search; the rendered lines need the text kit (host only).
readerd_test(ocr_result_checks_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_checks_test.cpp LIBS decoder_ocr_search)
if(TARGET testkit_text AND TARGET decoder_ocr_fonts)
  foreach(name search_line character_regions character_reading)
    readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
      LIBS decoder_ocr_search decoder_ocr_fonts testkit_text HOST_ONLY)
    target_compile_definitions(ocr_${name}_test PRIVATE
      OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
  endforeach()
endif()
if(TARGET testkit_text AND TARGET decoder_ocr_fonts AND TARGET decoder_property_fill)
  readerd_test(ocr_edge_tracer_string_searcher_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/edge_tracer_string_searcher_test.cpp
    LIBS decoder_ocr_search decoder_ocr_fonts decoder_handle decoder_property_fill commands testkit_text testkit_alloc HOST_ONLY)
  target_compile_definitions(ocr_edge_tracer_string_searcher_test PRIVATE
    OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
endif()
