# Parallel loops over the index views: OpenMP (g++'s libgomp, clang's
# libomp) and the standard parallel algorithms (libstdc++ runs them on
# TBB). Each test is built only where its runtime is found, and is
# otherwise a test that reports the reason and is counted as skipped.
#
# Their names hold no "Race": the tsan preset runs only the data-race tests,
# and ThreadSanitizer does not see libgomp's synchronisation.

# skipped_parallel_test(name reason)
function(skipped_parallel_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped: ")
endfunction()

find_package(OpenMP COMPONENTS CXX)
if(OpenMP_CXX_FOUND)
  bounded_array_add_gtest(parallel_openmp_test parallel_openmp_test.cpp)
  target_link_libraries(parallel_openmp_test PRIVATE OpenMP::OpenMP_CXX)
else()
  skipped_parallel_test(parallel_openmp_test "no OpenMP for ${CMAKE_CXX_COMPILER_ID} (libomp-19-dev for clang)")
endif()

# std::execution::par: libstdc++ runs it on TBB (without TBB it runs in
# order, on one thread); libc++ 19 offers it only as an experimental
# library, and then not on TBB.
find_package(TBB QUIET)
if(TBB_FOUND)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-std=c++20")
  set(CMAKE_REQUIRED_LIBRARIES TBB::tbb)
  check_cxx_source_compiles([=[
    #include <algorithm>
    #include <execution>
    int main() {
      int a[4] = {};
      std::for_each(std::execution::par, a, a + 4, [](int& x) { ++x; });
      return a[3] - 1;
    }]=]
    BOUNDED_ARRAY_HAVE_PARALLEL_ALGORITHMS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LIBRARIES)
endif()
if(BOUNDED_ARRAY_HAVE_PARALLEL_ALGORITHMS)
  bounded_array_add_gtest(parallel_algorithms_test parallel_algorithms_test.cpp)
  target_link_libraries(parallel_algorithms_test PRIVATE TBB::tbb)
elseif(NOT TBB_FOUND)
  skipped_parallel_test(parallel_algorithms_test "no TBB (libtbb-dev), on which libstdc++ runs std::execution::par")
else()
  skipped_parallel_test(parallel_algorithms_test
                        "this standard library has no std::execution::par on TBB (libc++ 19 has none by default)")
endif()
