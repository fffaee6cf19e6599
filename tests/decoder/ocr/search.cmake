# Tests of the OCR G2 edge-tracer search; the rendered lines need the text kit (host only).
if(TARGET testkit_text)
  foreach(name search_line character_regions character_reading)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp)
      readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
        LIBS decoder_ocr_search decoder_ocr_fonts testkit_text HOST_ONLY)
      target_compile_definitions(ocr_${name}_test PRIVATE
        OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
    endif()
  endforeach()
endif()
