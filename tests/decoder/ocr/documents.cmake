# Tests of the OCR document layer; RapidJSON only checks that the JSON objects parse.
foreach(name ocr_json date_extraction document_checks document_format string_search_records)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp)
    readerd_test(ocr_${name}_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp LIBS ${OCR_TEST_LIBS})
  endif()
endforeach()
