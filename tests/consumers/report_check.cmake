# Runs a program and checks how it ended and what it wrote to standard error.
# Usage: cmake -DEXIT=status -DERROR=regex -P report_check.cmake -- PROGRAM ARGS...
#   EXIT   the exit status (a number), or "abort" for SIGABRT
#   ERROR  a regular expression that the whole of standard error must match;
#          @LINE@ in it stands for what the program wrote to standard output
#          (the source line that it expects the report to name)
include(${CMAKE_CURRENT_LIST_DIR}/command_args.cmake)

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE ";" " " shown "${command}")
string(STRIP "${out}" line)
string(REPLACE "@LINE@" "${line}" expected "${ERROR}")
set(problems "")
if(EXIT STREQUAL "abort")
  if(NOT status MATCHES "[Aa]bort")
    string(APPEND problems "exit status ${status}; the program must abort\n")
  endif()
elseif(NOT status STREQUAL EXIT)
  string(APPEND problems "exit status ${status}; it must be ${EXIT}\n")
endif()
if(NOT err MATCHES "^${expected}$")
  string(APPEND problems "standard error must be all of: ${expected}\n")
endif()
if(problems)
  message(FATAL_ERROR "${shown}\nstandard output: ${out}\nstandard error: ${err}\n${problems}")
endif()
message(STATUS "${shown}: as expected\nstandard error: ${err}")
