// std::array as its users write it: the filter and the table as constant
// std::arrays indexed from 0, the grid a flat buffer; nothing checked.
#include <array>
#include <cstddef>
#include <span>

#include "static_paths.hpp"

namespace static_paths {

namespace {
// The outer braces open the std::array, the second pair its inner C array, and the third each row.
// Without the second pair the first row would be taken for the whole inner array.
constexpr std::array<std::array<double, 3>, 3> weights = {{{kWeights[0][0], kWeights[0][1], kWeights[0][2]},
                                                           {kWeights[1][0], kWeights[1][1], kWeights[1][2]},
                                                           {kWeights[2][0], kWeights[2][1], kWeights[2][2]}}};
constexpr std::array<int, 8> table = {kTable[0], kTable[1], kTable[2], kTable[3],
                                      kTable[4], kTable[5], kTable[6], kTable[7]};
}  // namespace

double convolveStdArray(std::span<const double> in, std::span<double> out, int n, int m) {
  const std::size_t width = static_cast<std::size_t>(m) + 2;
  // n and m must not be negative: as size_t they would become huge loop limits.
  const auto rows = static_cast<std::size_t>(n);
  const auto columns = static_cast<std::size_t>(m);
  double total = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    for (std::size_t j = 0; j < columns; ++j) {
      double sum = 0;
      for (std::size_t di = 0; di < 3; ++di) {
        for (std::size_t dj = 0; dj < 3; ++dj) {
          // Offsets 0 to 2 stand for -1 to 1, as the ghost ring shifts the grid by one. With m =
          // 4, width is 6 and the centre tap for cell (0, 0) reads in[7].
          sum += weights[di][dj] * in[((i + di) * width) + j + dj];
        }
      }
      out[(i * columns) + j] = sum;
      total += sum;
    }
  }
  return total;
}

long lookupStdArray(std::span<const int> keys) {
  long sum = 0;
  for (const int key : keys) {
    // Adds before converting to unsigned, so key -2 gives 0 and key 5 gives 7.
    sum += table[static_cast<std::size_t>(std::ptrdiff_t{key} + 2)];
  }
  return sum;
}

}  // namespace static_paths
