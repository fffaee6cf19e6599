readerd_test(ocr_character_correlation_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/character_correlation_test.cpp
  LIBS ${OCR_TEST_LIBS})
if(TARGET testkit_text)
  readerd_test(ocr_string_line_searcher_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/string_line_searcher_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
if(TARGET decoder_ocr_fonts)
  readerd_test(ocr_static_font_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/static_font_test.cpp
    LIBS ${OCR_TEST_LIBS})
endif()
if(TARGET decoder_ocr_fonts)
  readerd_test(ocr_correlation_tables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/correlation_tables_test.cpp
    LIBS ${OCR_TEST_LIBS})
endif()
if(TARGET decoder_ocr_fontset)
  readerd_test(ocr_classic_fonts_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/classic_fonts_test.cpp LIBS ${OCR_TEST_LIBS})
endif()
if(TARGET decoder_ocr_fonts)
  readerd_test(ocr_dynamic_font_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/dynamic_font_test.cpp
    LIBS ${OCR_TEST_LIBS})
endif()
if(TARGET decoder_ocr_fontset)
  readerd_test(ocr_font_list_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_list_test.cpp
    LIBS ${OCR_SETTINGS_LIBS})
endif()
if(TARGET decoder_ocr_reader AND TARGET testkit_text)
  readerd_test(ocr_string_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/string_reader_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
if(TARGET decoder_ocr_reader AND TARGET testkit_text)
  readerd_test(ocr_multi_font_reader_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/multi_font_reader_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY)
endif()
if(TARGET decoder_ocr_reader AND TARGET testkit_text)
  readerd_test(ocr_reading_accuracy_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/reading_accuracy_test.cpp
    LIBS ${OCR_SETTINGS_LIBS} HOST_ONLY LABELS long TIMEOUT 1200)
endif()
if(TARGET decoder_ocr_reader)
  readerd_test(ocr_reader_tables_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/reader_tables_test.cpp LIBS ${OCR_SETTINGS_LIBS})
endif()
readerd_test(ocr_multi_line_grouping_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/multi_line_grouping_test.cpp
  LIBS ${OCR_TEST_LIBS})
if(TARGET decoder_ocr_reader AND TARGET testkit_text AND TARGET decoder_property_fill AND READERD_BENCHMARKS
   AND NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
  add_executable(ocr_multi_font_bench ${CMAKE_CURRENT_LIST_DIR}/multi_font_bench.cpp)
  target_link_libraries(ocr_multi_font_bench PRIVATE decoder_ocr_reader decoder_property_fill commands testkit_text
                        benchmark::benchmark)
  # libtesseract as a peer to time against (benchmark only, never in the system's libraries); optional.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TESSERACT QUIET IMPORTED_TARGET tesseract)
  if(TESSERACT_FOUND)
    target_link_libraries(ocr_multi_font_bench PRIVATE PkgConfig::TESSERACT)
    target_compile_definitions(ocr_multi_font_bench PRIVATE OCR_TESSERACT=1)
  endif()
endif()
if(TARGET testkit_text)
  readerd_test(ocr_ocrg2_line_searcher_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocrg2_line_searcher_test.cpp
    LIBS ${OCR_TEST_LIBS} HOST_ONLY)
endif()
