// A heat-equation grid with indexes that start below zero, and the serial
// step that the parallel loops of the tests must reproduce bit for bit.
#ifndef BOUNDED_ARRAY_TESTS_HEAT_GRID_HPP_
#define BOUNDED_ARRAY_TESTS_HEAT_GRID_HPP_

#include <bounded_array>

#include <cstddef>

namespace heat {

using Grid = bounded_array::BasicBoundedArray<double, 2>;

// The cells [firstRow, firstRow + rows) x [firstColumn, firstColumn + columns)
// inside a ring of ghost cells; the cells start uneven, the ring holds
// boundary values.
inline Grid initialGrid(int firstRow, int rows, int firstColumn, int columns) {
  Grid u({firstRow - 1, firstRow + rows + 1}, {firstColumn - 1, firstColumn + columns + 1});
  for (const int i : u.indexes(0)) {
    for (const int j : u.indexes(1)) {
      u(i, j) = static_cast<double>((i * 37 + j * 11) % 17) / 16.0;
    }
  }
  u.slice<0>(u.lower(0)).fill(1.0);
  u.slice<1>(u.upper(1) - 1).fill(0.25);
  return u;
}

// The cells of u inside its ghost ring.
inline auto cells(const Grid& u) { return u.block({u.lower(0) + 1, u.upper(0) - 1}, {u.lower(1) + 1, u.upper(1) - 1}); }

// The new value of cell (i, j): one expression, so that every loop that
// calls it computes the same bits.
inline double updated(const Grid& u, int i, int j, double r) {
  return u(i, j) + (r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - (4.0 * u(i, j))));
}

// One step of u's cells into next's, in order.
inline void serialStep(const Grid& u, Grid& next, double r) {
  const auto inner = cells(u);
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      next(i, j) = updated(u, i, j, r);
    }
  }
}

// `steps` steps of `step(u, next)` from the initial grid.
template <class Step>
Grid run(Grid u, int steps, Step step) {
  Grid next = u;
  for (int s = 0; s < steps; ++s) {
    step(static_cast<const Grid&>(u), next);
    swap(u, next);
  }
  return u;
}

// The number of cells, ring included, whose bits differ.
inline std::size_t differingCells(const Grid& a, const Grid& b) {
  std::size_t differ = 0;
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      if (a(i, j) != b(i, j)) {
        ++differ;
      }
    }
  }
  return differ;
}

}  // namespace heat

#endif  // BOUNDED_ARRAY_TESTS_HEAT_GRID_HPP_
