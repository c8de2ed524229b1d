// The OpenMP heat step over raw pointers, with the offsets written by hand.
#include "parallel_heat.hpp"

#include <cstddef>

namespace parallel_heat {

void rawStep(const double* u, double* next, int rows, int columns, double r, int threads) {
  const std::ptrdiff_t stride = columns + 2;
#pragma omp parallel for num_threads(threads)
  for (int i = 0; i < rows; ++i) {
    const double* const row = u + ((i + 1) * stride) + 1;
    double* const out = next + ((i + 1) * stride) + 1;
    for (int j = 0; j < columns; ++j) {
      out[j] = row[j] + r * (row[j - stride] + row[j + stride] + row[j - 1] + row[j + 1] - 4.0 * row[j]);
    }
  }
}

}  // namespace parallel_heat
