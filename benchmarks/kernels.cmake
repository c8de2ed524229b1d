# The kernels as users write them (kernels_benchmark.cpp): every path in a
# translation unit of its own, the peers that need another library or
# language only where it is found.
add_executable(kernels_benchmark ${CMAKE_CURRENT_BINARY_DIR}/layout_shift.cpp kernels_benchmark.cpp kernel_raw.cpp
                                 kernel_plain.cpp kernel_views.cpp kernel_vector_at.cpp)
target_link_libraries(kernels_benchmark PRIVATE bounded_array::bounded_array benchmark::benchmark)
bounded_array_set_warnings(kernels_benchmark)

# The alignment of the other binaries, for every language that has a part here.
set(BOUNDED_ARRAY_BENCHMARK_ALIGN_OPTIONS)
if(BOUNDED_ARRAY_BENCHMARK_ALIGN)
  set(BOUNDED_ARRAY_BENCHMARK_ALIGN_OPTIONS -falign-functions=64 -falign-loops=64)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND BOUNDED_ARRAY_BENCHMARK_ALIGN_OPTIONS -falign-jumps=64 --param=align-loop-iterations=1)
  endif()
endif()
target_compile_options(kernels_benchmark PRIVATE ${BOUNDED_ARRAY_BENCHMARK_ALIGN_OPTIONS})

function(bounded_array_kernels_path source have)
  target_sources(kernels_benchmark PRIVATE ${source})
  set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${ARGN}")
  target_compile_definitions(kernels_benchmark PRIVATE ${have})
endfunction()

if(BOUNDED_ARRAY_HAVE_LIBCXX)
  bounded_array_kernels_path(kernel_mdspan.cpp BENCH_HAVE_MDSPAN_HARDENED -stdlib=libc++ -std=c++23
                             -D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST)
endif()
if(BOUNDED_ARRAY_BOOST_INCLUDE)
  bounded_array_kernels_path(kernel_boost.cpp BENCH_HAVE_BOOST -UNDEBUG -Wno-deprecated-declarations)
endif()

# gfortran, where there is one: kernels.f90 built twice, unchecked and with
# -fcheck=bounds, at the optimisation of the build (CMAKE_Fortran_FLAGS_<CONFIG>).
include(CheckLanguage)
check_language(Fortran)
if(CMAKE_Fortran_COMPILER)
  enable_language(Fortran)
  foreach(variant IN ITEMS plain checked)
    set(suffix "")
    set(options ${BOUNDED_ARRAY_BENCHMARK_ALIGN_OPTIONS})
    if(variant STREQUAL "checked")
      set(suffix "_checked")
      list(APPEND options -fcheck=bounds)
    endif()
    add_library(kernels_fortran_${variant} OBJECT kernels.f90)
    target_compile_options(kernels_fortran_${variant} PRIVATE -cpp -Wall ${options})
    target_compile_definitions(kernels_fortran_${variant} PRIVATE STENCIL5=fortran_stencil5${suffix}
                               HEAT7=fortran_heat7${suffix} MATPROD=fortran_matprod${suffix})
    target_link_libraries(kernels_benchmark PRIVATE kernels_fortran_${variant})
  endforeach()
  target_link_libraries(kernels_benchmark PRIVATE ${CMAKE_Fortran_IMPLICIT_LINK_LIBRARIES})
  target_link_directories(kernels_benchmark PRIVATE ${CMAKE_Fortran_IMPLICIT_LINK_DIRECTORIES})
  bounded_array_kernels_path(kernel_fortran.cpp BENCH_HAVE_FORTRAN)
else()
  message(STATUS "No Fortran compiler: kernels_benchmark runs without its gfortran paths")
endif()

if(BOUNDED_ARRAY_BUILD_TESTS)
  enable_testing()
  # A short run of the in-cache kernels: it fails when a path stops giving
  # the raw loop's result (checked before anything is measured) or a
  # benchmark cannot run. Its timings mean nothing.
  add_test(NAME kernels_benchmark_smoke COMMAND kernels_benchmark --benchmark_filter=/16KiB/
                                                --benchmark_min_time=0.001)
endif()
