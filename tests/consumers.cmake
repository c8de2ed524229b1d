# Consumers of the header built the ways users build it: with the build's
# compiler and CMAKE_CXX_FLAGS, but with the user's own language mode,
# warnings and options rather than this project's. Each test that expects a
# compile to fail has a control, the same file with one macro changed, that
# must compile, so that it cannot pass for the wrong reason.
set(consumers ${CMAKE_CURRENT_SOURCE_DIR}/consumers)
set(consumer_out ${CMAKE_CURRENT_BINARY_DIR}/consumers)
file(MAKE_DIRECTORY ${consumer_out})
separate_arguments(consumer_flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
set(consumer_cxx ${CMAKE_CXX_COMPILER} ${consumer_flags} -I${PROJECT_SOURCE_DIR}/array)

# consumer_compile(NAME name EXPECT success|failure [MATCH regex] [CLEAN]
#                  [DIAGNOSTICS n] COMMAND args...): the compile check in
# compile_check.cmake as a test.
function(consumer_compile)
  cmake_parse_arguments(PARSE_ARGV 0 arg "CLEAN" "NAME;EXPECT;MATCH;DIAGNOSTICS" "COMMAND")
  set(options -DEXPECT=${arg_EXPECT})
  if(DEFINED arg_MATCH)
    list(APPEND options "-DMATCH=${arg_MATCH}")
  endif()
  if(arg_CLEAN)
    list(APPEND options -DCLEAN=ON)
  endif()
  if(DEFINED arg_DIAGNOSTICS)
    list(APPEND options -DDIAGNOSTICS=${arg_DIAGNOSTICS})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${CMAKE_COMMAND} ${options} -P ${consumers}/compile_check.cmake -- ${arg_COMMAND})
endfunction()

# Strict warnings: every public operation, optimised, as errors, with the
# header on a plain -I path, under each compiler's strictest set.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(strict_warnings -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Wuseless-cast)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(strict_warnings -Weverything -Wno-c++98-compat -Wno-c++98-compat-pedantic -Wno-padded)
endif()
if(DEFINED strict_warnings)
  consumer_compile(NAME consumer_strict_warnings EXPECT success CLEAN
                   COMMAND ${consumer_cxx} -std=c++20 -O2 -Werror ${strict_warnings} -c
                           ${consumers}/strict_warnings.cpp -o ${consumer_out}/strict_warnings.o)
  # In C++23 it also uses a[i, j], and std::mdspan where the library has it.
  consumer_compile(NAME consumer_strict_warnings_cxx23 EXPECT success CLEAN
                   COMMAND ${consumer_cxx} -std=c++23 -O2 -Werror ${strict_warnings} -c
                           ${consumers}/strict_warnings.cpp -o ${consumer_out}/strict_warnings_cxx23.o)
endif()

# Without exceptions: in-range access works, and at() with a bad index
# reports as element() does. The report names the line that the program
# writes to standard output (@LINE@).
add_executable(consumer_no_exceptions consumers/no_exceptions.cpp)
target_link_libraries(consumer_no_exceptions PRIVATE bounded_array::bounded_array)
target_compile_options(consumer_no_exceptions PRIVATE -fno-exceptions)
bounded_array_set_warnings(consumer_no_exceptions)
add_test(NAME consumer_no_exceptions_in_range COMMAND consumer_no_exceptions)
set(report_prefix "[^\n]*no_exceptions\\.cpp:@LINE@: BoundedArray index")
foreach(case "at|6|-2, 6" "const-at|-3|-2, 6" "wide-at|4294967301|-2, 6")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 mode)
  list(GET case 1 index)
  list(GET case 2 range)
  add_test(NAME consumer_no_exceptions_${mode}_reports_and_exits
           COMMAND ${CMAKE_COMMAND} -DEXIT=1 "-DERROR=${report_prefix} ${index} is outside its range \\[${range}\\)\n"
                   -P ${consumers}/report_check.cmake -- $<TARGET_FILE:consumer_no_exceptions> ${mode})
endforeach()
add_test(NAME consumer_no_exceptions_count_too_big_aborts
         COMMAND ${CMAKE_COMMAND} -DEXIT=abort "-DERROR=BoundedArray count 2147483648 does not fit in int\n"
                 -P ${consumers}/report_check.cmake -- $<TARGET_FILE:consumer_no_exceptions> count)

# Before C++20 the header stops at its #error, with no other diagnostic.
foreach(standard 14 17)
  consumer_compile(NAME consumer_cxx${standard}_stops_at_the_error EXPECT failure DIAGNOSTICS 1
                   MATCH "bounded_array:[0-9]+:[0-9]+: error: (#error )?.bounded_array needs C[+][+]20 or later: compile with -std=c[+][+]20.\n"
                   COMMAND ${consumer_cxx} -std=c++${standard} -fsyntax-only ${consumers}/old_standard.cpp)
endforeach()
consumer_compile(NAME consumer_cxx20_compiles_cleanly EXPECT success CLEAN
                 COMMAND ${consumer_cxx} -std=c++20 -fsyntax-only ${consumers}/old_standard.cpp)

# What is not an index is refused with the library's message; the same use
# with an int compiles. The md_ cases are the accessors, views and ranges of
# arrays of rank 2 and 3; a[i, j] exists from C++23 on.
foreach(case bad_element bad_subscript bad_at bad_subscript_bool bad_element_scoped_enum bad_contains bad_bounds
             bad_count bad_md_element bad_md_call_bool bad_md_at_scoped_enum bad_md_contains bad_md_slice
             bad_md_shifted bad_md_reindexed bad_md_range bad_md_view_element bad_md_subscript)
  set(standard -std=c++20)
  if(case STREQUAL "bad_md_subscript")
    set(standard -std=c++23)
  endif()
  set(rejected ${consumer_cxx} ${standard} -fsyntax-only -DCASE=CASE_${case} ${consumers}/rejected_index.cpp)
  consumer_compile(NAME consumer_rejected_index_${case} EXPECT failure
                   MATCH "static assertion failed: a BoundedArray index, count or bound must have an integer type"
                   COMMAND ${rejected})
  consumer_compile(NAME consumer_rejected_index_${case}_valid EXPECT success CLEAN COMMAND ${rejected} -DVALID)
endforeach()
foreach(case accepted md_accepted)
  consumer_compile(NAME consumer_${case}_index_types EXPECT success CLEAN
                   COMMAND ${consumer_cxx} -std=c++20 -fsyntax-only -DCASE=CASE_${case} ${consumers}/rejected_index.cpp)
endforeach()

# A constant index outside a static range does not compile, in run-time
# code too; the same index inside it does.
foreach(case table_above table_below kernel_column mixed_static_dimension view)
  set(static_constant ${consumer_cxx} -std=c++20 -fsyntax-only -DCASE=CASE_${case}
                      ${consumers}/static_constant_index.cpp)
  consumer_compile(NAME consumer_static_constant_${case}_fails_to_compile EXPECT failure
                   MATCH "element" COMMAND ${static_constant})
  consumer_compile(NAME consumer_static_constant_${case}_valid_compiles EXPECT success CLEAN
                   COMMAND ${static_constant} -DVALID)
endforeach()

# A bad index in a constant expression, through operator[] and at(), and in
# any dimension of an array of higher rank, stops compilation at the
# library's failure function.
foreach(case "subscript|indexOutOfRange" "subscript_wide|indexOutOfRange" "at|throwIndexError"
             "at_wide|throwIndexError" "grid|elementOutOfRange" "grid_at|elementOutOfRange")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 access)
  list(GET case 1 failure)
  set(constant ${consumer_cxx} -std=c++20 -fsyntax-only -DCASE=CASE_${access} ${consumers}/constant_bad_access.cpp)
  consumer_compile(NAME consumer_constant_${access}_bad_index_fails_to_compile EXPECT failure
                   MATCH "non-[^ ]*constexpr[^ ]* function [^(]*${failure}" COMMAND ${constant})
  consumer_compile(NAME consumer_constant_${access}_valid_index_compiles EXPECT success CLEAN
                   COMMAND ${constant} -DVALID)
endforeach()

# No static initialisation code in a translation unit that uses the library.
# Sanitizers add constructors of their own to every object, so the check is
# made only in builds without them. Where the standard library's <iostream>
# gives each includer an initialiser (libstdc++ before release 13), a
# translation unit that includes it must show one, which proves the check.
find_program(BOUNDED_ARRAY_READELF readelf)
find_program(BOUNDED_ARRAY_NM nm)
if(BOUNDED_ARRAY_READELF AND BOUNDED_ARRAY_NM AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <cstddef>
#if !defined(__GLIBCXX__) || _GLIBCXX_RELEASE >= 13
#error \"not libstdc++ before 13\"
#endif
int main() { return 0; }" BOUNDED_ARRAY_IOSTREAM_HAS_STATIC_INIT)

  set(tools -DREADELF=${BOUNDED_ARRAY_READELF} -DNM=${BOUNDED_ARRAY_NM})
  add_test(NAME consumer_no_static_initialiser
           COMMAND ${CMAKE_COMMAND} -DOBJECT=${consumer_out}/static_init.o -DEXPECT_INIT=OFF ${tools}
                   -P ${consumers}/static_init_check.cmake -- ${consumer_cxx} -std=c++20 -O2 -c
                   ${consumers}/static_init.cpp -o ${consumer_out}/static_init.o)
  if(BOUNDED_ARRAY_IOSTREAM_HAS_STATIC_INIT)
    add_test(NAME consumer_iostream_static_initialiser_is_seen
             COMMAND ${CMAKE_COMMAND} -DOBJECT=${consumer_out}/static_init_iostream.o -DEXPECT_INIT=ON ${tools}
                     -P ${consumers}/static_init_check.cmake -- ${consumer_cxx} -std=c++20 -O2 -c -DWITH_IOSTREAM
                     ${consumers}/static_init.cpp -o ${consumer_out}/static_init_iostream.o)
  endif()
endif()

# clang's lifetime analysis: a reference, span or iterator into a temporary
# array draws -Wdangling; into a named array, nothing.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  foreach(case element span begin subscript const_at view section reindexed md_call md_const_at md_view md_block
               md_slice md_reindexed md_begin)
    set(dangling ${consumer_cxx} -std=c++20 -fsyntax-only -Wall -Wextra -Werror -DCASE=CASE_${case}
                 ${consumers}/dangling.cpp)
    consumer_compile(NAME consumer_dangling_${case}_of_temporary_warns EXPECT failure
                     MATCH "will be destroyed at the end of the full-expression .-Werror,-Wdangling]"
                     COMMAND ${dangling})
    consumer_compile(NAME consumer_dangling_${case}_of_named_array_is_clean EXPECT success CLEAN
                     COMMAND ${dangling} -DNAMED)
  endforeach()
endif()

# Printing needs no header beyond those of the stream printed to: a file
# that includes the stream headers before or after the library prints
# arrays and views through << and std::format, and one that includes the
# library alone prints them to a stream its caller made.
foreach(standard 20 23)
  foreach(headers STREAMS_FIRST STREAMS_AFTER LIBRARY_ONLY)
    string(TOLOWER ${headers} name)
    consumer_compile(NAME consumer_printing_${name}_cxx${standard} EXPECT success CLEAN
                     COMMAND ${consumer_cxx} -std=c++${standard} -Wall -Wextra -c -D${headers}
                             ${consumers}/printing.cpp -o ${consumer_out}/printing_${name}_cxx${standard}.o)
  endforeach()
endforeach()
