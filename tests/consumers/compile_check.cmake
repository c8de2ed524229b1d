# Runs a compile command and checks what the compiler did.
# Usage: cmake [-D...] -P compile_check.cmake -- COMPILER ARGS...
#   EXPECT=success|failure  how the compiler must exit
#   MATCH=regex             the compiler's output must contain a match
#   CLEAN=ON                the compiler must print nothing at all
#   DIAGNOSTICS=n           the output must have exactly n lines that are
#                           diagnostics (error, fatal error, warning, note)
include(${CMAKE_CURRENT_LIST_DIR}/command_args.cmake)

execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE ";" " " shown "${command}")
set(problems "")
if(EXPECT STREQUAL "success" AND NOT status EQUAL 0)
  string(APPEND problems "the compiler failed (${status}); it must succeed\n")
elseif(EXPECT STREQUAL "failure" AND status EQUAL 0)
  string(APPEND problems "the compiler succeeded; it must fail\n")
elseif(NOT EXPECT MATCHES "^(success|failure)$")
  message(FATAL_ERROR "EXPECT must be success or failure")
endif()
if(DEFINED MATCH AND NOT out MATCHES "${MATCH}")
  string(APPEND problems "the output has nothing that matches: ${MATCH}\n")
endif()
if(CLEAN AND NOT out STREQUAL "")
  string(APPEND problems "the compiler printed diagnostics; it must print none\n")
endif()
if(DEFINED DIAGNOSTICS)
  string(REGEX MATCHALL "(^|\n)[^\n]*: (fatal error|error|warning|note): " found "${out}")
  list(LENGTH found count)
  if(NOT count EQUAL DIAGNOSTICS)
    string(APPEND problems "${count} diagnostic lines; there must be ${DIAGNOSTICS}\n")
  endif()
endif()
if(problems)
  message(FATAL_ERROR "${shown}\n${out}\n${problems}")
endif()
message(STATUS "${shown}: as expected\n${out}")
