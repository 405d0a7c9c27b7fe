# Runs COMMAND (a ;-list) and fails unless it exits with EXPECTED and, when
# given, its output matches OUTPUT_REGEX.
#   cmake -DCOMMAND="prog;arg" -DEXPECTED=2 [-DOUTPUT_REGEX=...] -P expect_exit.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXPECTED}\n${out}${err}")
endif()
if(DEFINED OUTPUT_REGEX AND NOT "${out}${err}" MATCHES "${OUTPUT_REGEX}")
  message(FATAL_ERROR "output does not match ${OUTPUT_REGEX}:\n${out}${err}")
endif()
