# Runs readerd-decode over the bench pictures with Aztec runes and DotCode on (the command line
# scripts/run --decode passes on) and compares its output with the listing.
file(GLOB pictures RELATIVE ${BENCH} ${BENCH}/*.png)
list(SORT pictures)
execute_process(COMMAND ${DECODE} -c "set \"read\":{\"aztec_runes\":true,\"dot_code\":true}" ${pictures}
  WORKING_DIRECTORY ${BENCH} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readerd-decode failed (${rc})")
endif()
file(READ ${LISTING} want)
if(NOT out STREQUAL want)
  file(WRITE ${BENCH}/listing.out "${out}")
  message(FATAL_ERROR "the bench reads differ from ${LISTING}; see ${BENCH}/listing.out")
endif()
