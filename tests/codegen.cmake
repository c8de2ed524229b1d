# The generated code: every element access of an array or view, of rank 1,
# 2 and 3, is inlined into the loops of tests/codegen/kernels.cpp in
# optimised builds, and the only calls into the library that remain are the
# cold exits of a bad index. tests/codegen/inlining_check.py compiles the
# kernels to assembly, one build per test, and lists any other call or tail
# call to a function of namespace bounded_array, by kernel, build and
# callee. The builds are the check's own (g++ and clang++-19, -std=c++20 and
# the flags each names; -march=native for the machine the test runs on),
# not this build's CMAKE_CXX_FLAGS: a sanitizer or -O0 would change what is
# inlined. The clang builds are skipped where clang++-19 is missing; g++ is
# the configured compiler when that is g++, and otherwise g++ from the path.
#
# Each control compiles the same kernels with -fno-inline, where only the
# always_inline helpers are inlined, and passes only when the check finds a
# call to the library in every kernel: the check cannot pass for want of
# seeing the calls.
find_package(Python3 COMPONENTS Interpreter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(BOUNDED_ARRAY_CODEGEN_GXX ${CMAKE_CXX_COMPILER})
else()
  find_program(BOUNDED_ARRAY_CODEGEN_GXX g++)
endif()
find_program(BOUNDED_ARRAY_CODEGEN_CLANGXX clang++-19)

set(codegen_dir ${CMAKE_CURRENT_SOURCE_DIR}/codegen)
set(codegen_out ${CMAKE_CURRENT_BINARY_DIR}/codegen)
set(codegen_builds gcc-O2 gcc-O3-native clang-O1 clang-O2 clang-Os clang-O3-native)
set(codegen_controls gcc-O2 clang-O2)

# codegen_check(name script build timeout out arguments...): runs
# tests/codegen/<script> for one build, writing to `out`; the arguments are
# the script's options and sources.
function(codegen_check name script build timeout out)
  if(build MATCHES "^gcc")
    set(compiler "${BOUNDED_ARRAY_CODEGEN_GXX}")
  else()
    set(compiler "${BOUNDED_ARRAY_CODEGEN_CLANGXX}")
  endif()
  if(Python3_Interpreter_FOUND)
    add_test(NAME ${name}
             COMMAND ${Python3_EXECUTABLE} ${codegen_dir}/${script} --build ${build} --compiler "${compiler}"
                     --include ${PROJECT_SOURCE_DIR}/array --out ${out} ${ARGN})
  else()
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: no Python 3 interpreter found")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: no Python 3")
  endif()
  # 77: the build's compiler is missing (clang++-19 here, or g++ beside a
  # configured clang).
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${timeout} LABELS codegen)
endfunction()

foreach(build IN LISTS codegen_builds)
  string(REPLACE "-" "_" test_name "codegen_inlined_${build}")
  codegen_check(${test_name} inlining_check.py ${build} 120 ${codegen_out} ${codegen_dir}/kernels.cpp)
endforeach()
foreach(build IN LISTS codegen_controls)
  string(REPLACE "-" "_" test_name "codegen_control_finds_calls_${build}")
  codegen_check(${test_name} inlining_check.py ${build} 120 ${codegen_out} --extra-flag=-fno-inline --expect-calls
                ${codegen_dir}/kernels.cpp)
endforeach()

# The loops that must stay vectorised: tests/codegen/vectorised/*.cpp, one
# kernel and one marked loop per translation unit, each marked with the
# builds that vectorise it (GCC 12 at -O2 vectorises none of them, nor their
# loops over raw pointers, and is checked for calls only). The check reads
# the compiler's vectorisation remarks, and the assembly for calls into the
# library as inlining_check.py does. Each control compiles the same sources
# with vectorisation off and passes only when no marked loop is taken for
# vectorised.
file(GLOB codegen_vectorised CONFIGURE_DEPENDS ${codegen_dir}/vectorised/*.cpp)
set(codegen_vector_builds gcc-O2 gcc-O3-native clang-O2 clang-O3-native)
set(codegen_vector_controls "gcc-O3-native|-fno-tree-vectorize" "clang-O2|-fno-vectorize"
                            "clang-O3-native|-fno-vectorize")

foreach(build IN LISTS codegen_vector_builds)
  string(REPLACE "-" "_" test_name "codegen_vectorised_${build}")
  codegen_check(${test_name} vectorisation_check.py ${build} 300 ${codegen_out}/vectorised ${codegen_vectorised})
endforeach()
foreach(control IN LISTS codegen_vector_controls)
  string(REPLACE "|" ";" control "${control}")
  list(GET control 0 build)
  list(GET control 1 flag)
  string(REPLACE "-" "_" test_name "codegen_vectorised_control_${build}")
  codegen_check(${test_name} vectorisation_check.py ${build} 300 ${codegen_out}/vectorised --extra-flag=${flag}
                --expect-scalar ${codegen_vectorised})
endforeach()
# The control of the checks-proven rule: a loop whose check cannot be proven
# must be found to keep it.
foreach(build IN LISTS codegen_vector_builds)
  string(REPLACE "-" "_" test_name "codegen_vectorised_control_kept_${build}")
  codegen_check(${test_name} vectorisation_check.py ${build} 120 ${codegen_out}/kept --expect-kept
                ${codegen_dir}/kept_check.cpp)
endforeach()
