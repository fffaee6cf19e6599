# Tests of the document readers: zones rendered with the text kit (host only).
if(TARGET decoder_ocr_readers AND TARGET testkit_text)
  readerd_test(ocr_passport_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/passport_reader_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY COST 500)
endif()
if(TARGET decoder_ocr_addon AND TARGET testkit_text AND TARGET decoder_property_fill)
  readerd_test(ocr_addon_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
if(TARGET decoder_ocr_readers AND TARGET testkit_text)
  foreach(name isbn_reader shuno_daiko_reader product_key_reader common_line_reader)
    readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp
      LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
  endforeach()
endif()
if(TARGET decoder_ocr_addon AND TARGET testkit_text AND TARGET decoder_property_fill)
  readerd_test(ocr_false_label_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/false_label_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
  readerd_test(ocr_reading_direction_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_direction_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
  readerd_test(ocr_camera_scenes_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/camera_scenes_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
if(TARGET decoder_ocr_addon AND TARGET decoder_property_fill)
  readerd_test(ocr_addon_tables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_tables_test.cpp
    LIBS ${OCR_SETTINGS_LIBS})
endif()
if(TARGET decoder_ocr_readers)
  readerd_test(ocr_fast_ocrg2_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fast_ocrg2_reader_test.cpp
    LIBS ${OCR_TEST_LIBS})
endif()
if(TARGET decoder_ocr_addon AND TARGET testkit_text AND TARGET decoder_property_fill AND READERD_BENCHMARKS
   AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
  add_executable(ocr_addon_bench ${CMAKE_CURRENT_LIST_DIR}/ocr_addon_bench.cpp)
  target_link_libraries(ocr_addon_bench PRIVATE decoder_ocr_addon decoder_handle decoder_property_fill commands
                        testkit_text benchmark::benchmark)
endif()
# Pictures that made the OCR readings invent text, through the decode entry (skipped without the test data).
if(TARGET decode_reader)
  readerd_test(ocr_fault_pictures_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/fault_pictures_test.cpp
    LIBS decode_reader imagefile HOST_ONLY)
  if(TARGET ocr_fault_pictures_test)
    target_compile_definitions(ocr_fault_pictures_test PRIVATE OCR_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
  endif()
endif()
