// The paths the static-bounds benchmark measures, each in a translation
// unit of its own: a 3 x 3 filter over [-1, 2) x [-1, 2) convolved with an
// n x m grid that has a ring of ghost cells, and a lookup table over
// [-2, 6) read at run-time keys.
#ifndef BOUNDED_ARRAY_BENCHMARKS_STATIC_PATHS_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_STATIC_PATHS_HPP_

#include <cstddef>
#include <span>

namespace static_paths {

// `in` holds (n + 2) x (m + 2) values in row-major order, the ghost ring
// included; `out` gets the n x m filtered values. Returns out's sum.
using Convolve = double (*)(std::span<const double> in, std::span<double> out, int n, int m);
// The sum of table[key] over `keys`, every key in [-2, 6).
using Lookup = long (*)(std::span<const int> keys);

double convolveRaw(std::span<const double> in, std::span<double> out, int n, int m);
double convolveStdArray(std::span<const double> in, std::span<double> out, int n, int m);
double convolveStatic(std::span<const double> in, std::span<double> out, int n, int m);
double convolveStaticWindow(std::span<const double> in, std::span<double> out, int n, int m);
double convolveDynamicKernel(std::span<const double> in, std::span<double> out, int n, int m);

long lookupRaw(std::span<const int> keys);
long lookupStdArray(std::span<const int> keys);
long lookupStatic(std::span<const int> keys);
long lookupDynamic(std::span<const int> keys);

// The filter's weights, row by row, and the table's values from key -2 on.
inline constexpr double kWeights[3][3] = {{1.0 / 16, 2.0 / 16, 1.0 / 16},  // NOLINT(*-avoid-c-arrays): the baseline
                                          {2.0 / 16, 4.0 / 16, 2.0 / 16},
                                          {1.0 / 16, 2.0 / 16, 1.0 / 16}};
inline constexpr int kTable[8] = {3, 1, 4, 1, 5, 9, 2, 6};  // NOLINT(*-avoid-c-arrays): the baseline

}  // namespace static_paths

#endif  // BOUNDED_ARRAY_BENCHMARKS_STATIC_PATHS_HPP_
