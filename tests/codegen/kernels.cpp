// Loops written the way users write them, for the code generation test
// (inlining_check.py, registered in codegen.cmake): each function named
// kernel_* is compiled optimised, and its code must not call or jump to any
// function of the library but the cold exits of a bad index. Every element
// access of an array or view of rank 1, 2 or 3 is then inlined into the loop.
//
// The kernels are extern "C", so that their names are plain in the
// assembly, and take their arrays and views by reference, as a user's
// function over a caller's grid does; a view is also taken by value once.
// They are only compiled, never run. A new kernel needs nothing else: the
// check reads the names of the functions written `extern "C" ... kernel_*(`
// from this file, and fails if a build does not define one of them.
#include <bounded_array>

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedMdArray;
using bounded_array::BasicBoundedMdSpan;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::ColumnMajor;

using Grid2 = BasicBoundedMdArray<double, 2>;
using Grid2C = BasicBoundedMdArray<double, 2, ColumnMajor>;
using Grid3 = BasicBoundedMdArray<double, 3>;
using Grid3C = BasicBoundedMdArray<double, 3, ColumnMajor>;
using View2 = BasicBoundedMdSpan<double, 2>;
using View3 = BasicBoundedMdSpan<double, 3>;

// ---- Rank 1: the array and the view, a[i] and a.element(i).

extern "C" void kernel_rank1_array_subscript(BoundedArray& a, int value) {
  for (const int i : a.indexes()) {
    a[i] = a[i] * 3 + value;
  }
}

extern "C" void kernel_rank1_array_element(BasicBoundedArray<double>& a, double factor) {
  for (const int i : a.indexes()) {
    a.element(i) = a.element(i) * factor + 1.0;
  }
}

extern "C" double kernel_rank1_span_sum(const BasicBoundedSpan<const double>& v) {
  double total = 0.0;
  for (const int i : v.indexes()) {
    total += v[i];
  }
  return total;
}

// Indexes computed from the bounds, not taken from indexes(): a neighbour
// read, checked on every pass.
extern "C" void kernel_rank1_neighbours(const BasicBoundedArray<double>& in, BasicBoundedArray<double>& out) {
  for (int i = in.lower() + 1; i < in.upper() - 1; ++i) {
    out.element(i) = in[i - 1] + in[i + 1] - 2.0 * in[i];
  }
}

// ---- Rank 2 and 3 over their own indexes, in the order of each layout.

extern "C" void kernel_rank2_row_major(Grid2& a, double factor) {
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a(i, j) = a(i, j) * factor + i - j;
    }
  }
}

extern "C" void kernel_rank2_column_major(Grid2C& a, double factor) {
  for (const int j : a.indexes(1)) {
    for (const int i : a.indexes(0)) {
      a(i, j) = a(i, j) * factor + i - j;
    }
  }
}

extern "C" double kernel_rank2_element_sum(const Grid2& a) {
  double total = 0.0;
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      total += a.element(i, j);
    }
  }
  return total;
}

extern "C" void kernel_rank3_row_major(Grid3& a, double factor) {
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      for (const int k : a.indexes(2)) {
        a(i, j, k) = a(i, j, k) * factor + i - j + k;
      }
    }
  }
}

extern "C" void kernel_rank3_column_major(Grid3C& a, double factor) {
  for (const int k : a.indexes(2)) {
    for (const int j : a.indexes(1)) {
      for (const int i : a.indexes(0)) {
        a(i, j, k) = a(i, j, k) * factor + i - j + k;
      }
    }
  }
}

extern "C" double kernel_rank3_element_sum(const Grid3C& a) {
  double total = 0.0;
  for (const int k : a.indexes(2)) {
    for (const int j : a.indexes(1)) {
      for (const int i : a.indexes(0)) {
        total += a.element(i, j, k);
      }
    }
  }
  return total;
}

// ---- Views: a whole view by reference and by value, a block, a slice.

extern "C" void kernel_rank2_view(const View2& v, double value) {
  for (const int i : v.indexes(0)) {
    for (const int j : v.indexes(1)) {
      v(i, j) += value;
    }
  }
}

extern "C" void kernel_rank3_view_by_value(View3 v, double value) {
  for (const int i : v.indexes(0)) {
    for (const int j : v.indexes(1)) {
      for (const int k : v.indexes(2)) {
        v.element(i, j, k) = value * i + k;
      }
    }
  }
}

extern "C" void kernel_rank2_block(Grid2& a, int n, int m, double value) {
  const auto inner = a.block({0, n}, {0, m});
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      inner(i, j) = value;
    }
  }
}

extern "C" void kernel_rank3_block(Grid3& a, int n, double value) {
  const auto inner = a.block({1, n}, {1, n}, {1, n});
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      for (const int k : inner.indexes(2)) {
        inner(i, j, k) += value;
      }
    }
  }
}

// A plane of a rank-3 array, a view of rank 2; a column of a row-major
// grid, a Strided view of rank 1.
extern "C" void kernel_rank3_slice(Grid3& a, int i, double value) {
  const auto plane = a.slice<0>(i);
  for (const int j : plane.indexes(0)) {
    for (const int k : plane.indexes(1)) {
      plane(j, k) = value;
    }
  }
}

extern "C" double kernel_rank2_column_slice_sum(const Grid2& a, int j) {
  const auto column = a.slice<1>(j);
  double total = 0.0;
  for (const int i : column.indexes(0)) {
    total += column(i);
  }
  return total;
}

// ---- Stencils: the plain form, with indexes the compiler cannot relate to
// the ranges (every access checked), and the form with shifted views.

extern "C" void kernel_stencil5_plain(const Grid2& u, Grid2& next, double r) {
  for (int i = u.lower(0) + 1; i < u.upper(0) - 1; ++i) {
    for (int j = u.lower(1) + 1; j < u.upper(1) - 1; ++j) {
      next(i, j) = u(i, j) + r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - 4.0 * u(i, j));
    }
  }
}

// The reference's heat step (docs/reference.md), over the cells [0, rows) x
// [0, columns) inside a ghost ring.
extern "C" void kernel_stencil5_shifted(const Grid2& u, Grid2& next, int rows, int columns, double r) {
  const auto inner = u.block({0, rows}, {0, columns});
  const auto north = u.shifted(inner, -1, 0);
  const auto south = u.shifted(inner, 1, 0);
  const auto west = u.shifted(inner, 0, -1);
  const auto east = u.shifted(inner, 0, 1);
  const auto out = next.shifted(inner, 0, 0);
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      out(i, j) = inner(i, j) + r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - 4.0 * inner(i, j));
    }
  }
}

// ---- A matrix product over 1-based column-major matrices, as in Fortran:
// c(i, j) += a(i, k) * b(k, j), the loops in the order of the layout.

extern "C" void kernel_matmul_column_major(const Grid2C& a, const Grid2C& b, Grid2C& c) {
  for (int j = 1; j <= c.upper(1) - 1; ++j) {
    for (int k = 1; k <= a.upper(1) - 1; ++k) {
      const double bkj = b(k, j);
      for (int i = 1; i <= c.upper(0) - 1; ++i) {
        c(i, j) += a(i, k) * bkj;
      }
    }
  }
}

// ---- One large function with several loop nests, where an inliner's
// budget for the whole caller runs out: steps of the 3-D heat equation
// (a 7-point stencil into `next`, then copied back), and the largest change
// of the last step as a reduction.

extern "C" double kernel_heat3d_large(Grid3& u, Grid3& next, int steps, double r) {
  double change = 0.0;
  for (int s = 0; s < steps; ++s) {
    for (int i = u.lower(0) + 1; i < u.upper(0) - 1; ++i) {
      for (int j = u.lower(1) + 1; j < u.upper(1) - 1; ++j) {
        for (int k = u.lower(2) + 1; k < u.upper(2) - 1; ++k) {
          next(i, j, k) = u(i, j, k) + r * (u(i - 1, j, k) + u(i + 1, j, k) + u(i, j - 1, k) + u(i, j + 1, k) +
                                            u(i, j, k - 1) + u(i, j, k + 1) - 6.0 * u(i, j, k));
        }
      }
    }
    change = 0.0;
    for (int i = u.lower(0) + 1; i < u.upper(0) - 1; ++i) {
      for (int j = u.lower(1) + 1; j < u.upper(1) - 1; ++j) {
        for (int k = u.lower(2) + 1; k < u.upper(2) - 1; ++k) {
          const double d = next(i, j, k) - u(i, j, k);
          change = d * d > change ? d * d : change;
        }
      }
    }
    for (int i = u.lower(0) + 1; i < u.upper(0) - 1; ++i) {
      for (int j = u.lower(1) + 1; j < u.upper(1) - 1; ++j) {
        for (int k = u.lower(2) + 1; k < u.upper(2) - 1; ++k) {
          u(i, j, k) = next(i, j, k);
        }
      }
    }
  }
  double total = 0.0;
  for (const int i : u.indexes(0)) {
    for (const int j : u.indexes(1)) {
      for (const int k : u.indexes(2)) {
        total += u(i, j, k);
      }
    }
  }
  return change + total;
}

// ---- Static ranges: constants in the checks. A kernel_checkless_* loop
// over a static range's own indexes must have every check removed.

using Kernel = bounded_array::BoundedArrayOf<
    double, bounded_array::Bounds<bounded_array::StaticRange<-1, 2>, bounded_array::StaticRange<-1, 2>>>;
using Table = bounded_array::BoundedArrayOf<int, bounded_array::StaticRange<-2, 6>>;
using Rows = bounded_array::BoundedArrayOf<
    double, bounded_array::Bounds<bounded_array::DynamicRange, bounded_array::StaticRange<-1, 9>>>;

extern "C" double kernel_checkless_static_kernel_sum(const Kernel& kernel) {
  double sum = 0;
  for (const int i : kernel.indexes(0)) {
    for (const int j : kernel.indexes(1)) {
      sum += kernel(i, j);
    }
  }
  return sum;
}

extern "C" void kernel_checkless_static_table_fill(Table& table) {
  for (const int i : table.indexes()) {
    table[i] = table[i] * 2 + i;
  }
}

// The run-time rows' check is clang's to keep or not, as an array's is.
extern "C" void kernel_static_mixed_rows(Rows& rows) {
  for (const int i : rows.indexes(0)) {
    for (const int j : rows.indexes(1)) {
      rows(i, j) = rows(i, j) + 1.0;
    }
  }
}

// A 3 x 3 filter over a run-time grid through windows shaped like it.
extern "C" void kernel_static_window(const View2& grid, const Kernel& weights, View2& out) {
  for (const int i : out.indexes(0)) {
    for (const int j : out.indexes(1)) {
      const auto window = grid.shifted(weights, i, j);
      double sum = 0;
      for (const int di : weights.indexes(0)) {
        for (const int dj : weights.indexes(1)) {
          sum += weights(di, dj) * window(di, dj);
        }
      }
      out(i, j) = sum;
    }
  }
}
