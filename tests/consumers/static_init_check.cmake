# Compiles a translation unit to an object and checks whether the object has
# static initialisation code: a non-empty .init_array (or .ctors) section, or
# a _GLOBAL__sub_I_ function, which is what compilers emit for it.
# Usage: cmake -DOBJECT=file -DEXPECT_INIT=ON|OFF -DREADELF=readelf -DNM=nm
#              -P static_init_check.cmake -- COMPILER ARGS... (writing OBJECT)
include(${CMAKE_CURRENT_LIST_DIR}/command_args.cmake)

file(REMOVE "${OBJECT}")
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REPLACE ";" " " shown "${command}")
if(NOT status EQUAL 0 OR NOT EXISTS "${OBJECT}")
  message(FATAL_ERROR "${shown}\n${out}\nthe object was not built")
endif()

execute_process(COMMAND ${READELF} --section-headers --wide "${OBJECT}" RESULT_VARIABLE status OUTPUT_VARIABLE sections)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} failed on ${OBJECT}")
endif()
execute_process(COMMAND ${NM} "${OBJECT}" RESULT_VARIABLE status OUTPUT_VARIABLE symbols)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECT}")
endif()

# readelf's columns: [Nr] Name Type Address Off Size ...
set(found "")
string(REGEX MATCHALL "\\] +\\.(init_array|ctors)[^ \n]* +[A-Z_]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+"
       init_sections "${sections}")
foreach(section IN LISTS init_sections)
  string(REGEX REPLACE "^\\] +([^ ]+) .* ([0-9a-f]+)$" "\\1 \\2" name_size "${section}")
  if(NOT name_size MATCHES " 0+$")
    list(APPEND found "section ${name_size} (name, size in hex)")
  endif()
endforeach()
string(REGEX MATCHALL "_GLOBAL__sub_I[^\n]*" initialisers "${symbols}")
foreach(symbol IN LISTS initialisers)
  list(APPEND found "symbol ${symbol}")
endforeach()

string(REPLACE ";" "\n  " listed "${found}")
if(EXPECT_INIT AND NOT found)
  message(FATAL_ERROR "${shown}\nno static initialisation code in ${OBJECT}; there must be some\n${sections}")
elseif(NOT EXPECT_INIT AND found)
  message(FATAL_ERROR "${shown}\nstatic initialisation code in ${OBJECT}:\n  ${listed}")
endif()
message(STATUS "${shown}: as expected\n  ${listed}")
