# Tests of the document readers: zones rendered with the text kit (host only).
if(TARGET decoder_ocr_readers AND TARGET testkit_text)
  readerd_test(ocr_passport_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/passport_reader_test.cpp
    LIBS decoder_ocr_readers decoder_ocr_lines testkit_text testkit_alloc HOST_ONLY COST 500)
  target_compile_definitions(ocr_passport_reader_test PRIVATE
    OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
endif()
if(TARGET decoder_ocr_addon AND TARGET testkit_text AND TARGET decoder_property_fill)
  readerd_test(ocr_addon_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_test.cpp
    LIBS decoder_ocr_addon decoder_handle decoder_property_fill commands testkit_text testkit_alloc HOST_ONLY)
  target_compile_definitions(ocr_addon_test PRIVATE OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
endif()
if(TARGET decoder_ocr_readers AND TARGET testkit_text)
  foreach(name isbn_reader payment_slip_reader product_key_reader common_line_reader)
    readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
      LIBS decoder_ocr_readers testkit_text HOST_ONLY)
    target_compile_definitions(ocr_${name}_test PRIVATE OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
  endforeach()
endif()
if(TARGET decoder_ocr_addon AND TARGET decoder_property_fill)
  readerd_test(ocr_addon_tables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_tables_test.cpp
    LIBS decoder_ocr_addon decoder_property_fill commands)
endif()
if(TARGET decoder_ocr_readers)
  readerd_test(ocr_fast_ocrg2_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fast_ocrg2_reader_test.cpp
    LIBS decoder_ocr_readers)
endif()
if(TARGET decoder_ocr_addon AND TARGET testkit_text AND TARGET decoder_property_fill AND READERD_BENCHMARKS
   AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
  add_executable(ocr_addon_bench ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_bench.cpp)
  target_link_libraries(ocr_addon_bench PRIVATE decoder_ocr_addon decoder_handle decoder_property_fill commands
                        testkit_text benchmark::benchmark)
  target_compile_definitions(ocr_addon_bench PRIVATE OCR_MANIFEST="${CMAKE_SOURCE_DIR}/tools/ocr_fontgen/manifest.txt")
endif()
