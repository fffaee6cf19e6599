# Helpers shared by every folder.

# The system's own code runs without exceptions and RTTI; results are returned, not thrown.
set(READERD_SYSTEM_FLAGS -fno-exceptions -fno-rtti)

# readerd_library(NAME SOURCES... [DEPS targets...])
# A static library of the system's own code; its public headers live under include/ or the folder root.
function(readerd_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;INCLUDES" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${READERD_SYSTEM_FLAGS})
  if(A_INCLUDES)
    target_include_directories(${name} PUBLIC ${A_INCLUDES})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  endif()
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# How test sources are optimised, after the configuration's own flags (empty: as the configuration).
set(READERD_TEST_OPTIMIZE "" CACHE STRING "Optimisation flags for the tests' own sources, e.g. -O1")

# readerd_test(NAME SOURCES... [LIBS targets...] [LABELS labels...] [HOST_ONLY] [TIMEOUT seconds])
# One GoogleTest binary run as one CTest test. HOST_ONLY tests (those needing zxing-cpp, the host's
# keyboard maps or 64-bit facts) are left out of the cross build.
function(readerd_test name)
  cmake_parse_arguments(A "HOST_ONLY;TARGET_ONLY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(CMAKE_CROSSCOMPILING AND A_HOST_ONLY)
    return()
  endif()
  if(NOT CMAKE_CROSSCOMPILING AND A_TARGET_ONLY)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  if(READERD_TEST_OPTIMIZE)
    # The code under test keeps its configuration's optimisation; -O3 on the test bodies (gtest's
    # macros and tables) took most of a release build's compile time.
    target_compile_options(${name} PRIVATE ${READERD_TEST_OPTIMIZE})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(labels ${A_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  if(A_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "READERD_TESTDATA=${READERD_TESTDATA}")
endfunction()

# Where the real photographs are; tests that use them skip when it is absent.
if(NOT READERD_TESTDATA)
  get_filename_component(READERD_TESTDATA ${CMAKE_SOURCE_DIR}/../shared/testdata ABSOLUTE)
endif()
