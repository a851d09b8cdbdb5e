# Runs the crash probe (through the emulator of a cross build) and fails when it ends with 0: a crash that reads as
# success would hide every crashing test.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result STREQUAL "0")
  message(FATAL_ERROR "the crash probe ended with 0")
endif()
message(STATUS "the crash probe ended with: ${result}")
