// This library's arrays for the kernels, made and read back the same way by
// its two paths (the plain loops and the views); each path adds its own
// loop as `run`. Include it only from those paths' translation units.
#ifndef BOUNDED_ARRAY_BENCHMARKS_KERNEL_BOUNDED_ARRAYS_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_KERNEL_BOUNDED_ARRAYS_HPP_

#include <bounded_array>

#include "kernel_path.hpp"

namespace bench::kernels {

using Grid2 = bounded_array::BasicBoundedArray<double, 2>;
using Grid3 = bounded_array::BasicBoundedArray<double, 3>;
using Matrix = bounded_array::BasicBoundedArray<double, 2, bounded_array::ColumnMajor>;

// Arrays for the five-point kernel, with a ghost ring of one cell around the n by n interior. A
// path that builds on this has to read u and write next, because result() looks only at next.
struct BoundedStencil5 {
  struct Arrays {
    Grid2 u;
    Grid2 next;
    int n;
    double r;
  };
  static Arrays make(int n) {
    Arrays a{Grid2({-1, n + 1}, {-1, n + 1}), Grid2({-1, n + 1}, {-1, n + 1}), n, r};
    // Taking the ranges from the array itself covers the ring as well: for n = 4, -1 to 4.
    for (const int i : a.u.indexes(0)) {
      for (const int j : a.u.indexes(1)) {
        a.u(i, j) = initial(i, j);
      }
    }
    return a;
  }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        *out++ = a.next(i, j);
      }
    }
  }
};

// The same arrangement in three dimensions; result() writes the n * n * n interior cells with k
// fastest.
struct BoundedHeat7 {
  struct Arrays {
    Grid3 u;
    Grid3 next;
    int n;
    double r;
  };
  static Arrays make(int n) {
    Arrays a{Grid3({-1, n + 1}, {-1, n + 1}, {-1, n + 1}), Grid3({-1, n + 1}, {-1, n + 1}, {-1, n + 1}), n, r};
    for (const int i : a.u.indexes(0)) {
      for (const int j : a.u.indexes(1)) {
        for (const int k : a.u.indexes(2)) {
          a.u(i, j, k) = initial(i, j, k);
        }
      }
    }
    return a;
  }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        for (int k = 0; k < a.n; ++k) {
          *out++ = a.next(i, j, k);
        }
      }
    }
  }
};

// Square matrices with indexes from 1 to n. Only a and b are given values here; filling c,
// including any clearing before a sum, is left to the path's loop.
struct BoundedMatmul {
  struct Arrays {
    Matrix a;
    Matrix b;
    Matrix c;
    int n;
  };
  static Arrays make(int n) {
    Arrays m{Matrix({1, n + 1}, {1, n + 1}), Matrix({1, n + 1}, {1, n + 1}), Matrix({1, n + 1}, {1, n + 1}), n};
    // The column is the outer loop because these matrices are column-major, so the writes follow
    // memory order.
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        m.a(i, j) = initialA(i, j);
        m.b(i, j) = initialB(i, j);
      }
    }
    return m;
  }
  // Reads by row in spite of the column-major storage, so `out` gets c(1, 1), c(1, 2) and so on.
  static void result(const Arrays& m, double* out) {
    for (int i = 1; i <= m.n; ++i) {
      for (int j = 1; j <= m.n; ++j) {
        *out++ = m.c(i, j);
      }
    }
  }
};

}  // namespace bench::kernels

#endif  // BOUNDED_ARRAY_BENCHMARKS_KERNEL_BOUNDED_ARRAYS_HPP_
