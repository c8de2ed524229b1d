// The three kernels of the benchmark of loops as users write them, each
// path's in a translation unit of its own (with its own flags, even its own
// standard library or language), reached through a table so that the caller
// cannot see into them. Only plain types cross this boundary.
//
// stencil5: one step of the heat equation on a 2-D grid, next = u + r * (the
//   5-point Laplacian of u), over the interior [0, n) x [0, n) of grids over
//   [-1, n + 1) x [-1, n + 1), u's ghost ring filled as its interior is.
// heat7: the same step on a 3-D grid with the 7-point Laplacian, interior
//   [0, n)^3 of grids over [-1, n + 1)^3.
// matmul: c = a * b for n x n matrices over [1, n + 1) x [1, n + 1), stored
//   column by column, c zeroed and then c(i, j) += a(i, k) * b(k, j), j
//   outer, k, then i inner.
#ifndef BOUNDED_ARRAY_BENCHMARKS_KERNEL_PATH_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_KERNEL_PATH_HPP_

#include <cstddef>

namespace bench::kernels {

enum class Kernel : unsigned char { stencil5, heat7, matmul };

// One path's form of one kernel over arrays of extent n (interior extent for
// the stencils), null where the path has none.
struct KernelPath {
  const char* name;
  // The arrays, their inputs filled from the initial values below.
  void* (*make)(int n);
  void (*destroy)(void* arrays);
  void (*run)(void* arrays);
  // Writes the output's interior to out in row-major order of the indexes
  // (i, j) or (i, j, k) as the kernel names them, so that paths compare.
  void (*result)(const void* arrays, double* out);
};

// The r of the stencils, stable in two and three dimensions.
inline constexpr double r = 0.125;

// Inputs, the same for every path: u at (i, j) or (i, j, k) before the
// step, and the elements of a and b.
inline double initial(int i, int j) { return static_cast<double>(((i * 7) + (j * 3)) % 11) * 0.125; }
inline double initial(int i, int j, int k) { return static_cast<double>(((i * 7) + (j * 3) + (k * 5)) % 13) * 0.0625; }
inline double initialA(int i, int k) { return static_cast<double>(((i * 5) + (k * 3)) % 7) - 3.0; }
inline double initialB(int k, int j) { return static_cast<double>(((k * 3) + (j * 2)) % 5) * 0.5; }

// The number of elements of a grid of interior extent n and its ghost
// ring, (n + 2)^rank.
inline std::size_t ghosted(int n, int rank) {
  std::size_t count = 1;
  for (int d = 0; d < rank; ++d) {
    count *= static_cast<std::size_t>(n) + 2;
  }
  return count;
}

// The paths, one translation unit each; a path may lack a kernel.
KernelPath rawPath(Kernel kernel);
KernelPath plainPath(Kernel kernel);
KernelPath viewsPath(Kernel kernel);
KernelPath vectorAtPath(Kernel kernel);
KernelPath mdspanHardenedPath(Kernel kernel);
KernelPath boostPath(Kernel kernel);
KernelPath fortranPath(Kernel kernel);
KernelPath fortranCheckedPath(Kernel kernel);

}  // namespace bench::kernels

#endif  // BOUNDED_ARRAY_BENCHMARKS_KERNEL_PATH_HPP_
