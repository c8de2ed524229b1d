// This library's arrays through its views, as docs/reference.md writes the
// loops: the stencils over a block of the interior and one shifted view per
// neighbour, the product over columns (slices of dimension 1, contiguous in
// a column-major matrix).
#include "kernel_bounded_arrays.hpp"
#include "kernel_table.hpp"

namespace bench::kernels {
namespace {

// Moves the index arithmetic out of the loop bodies into views made before the loops: each
// neighbour gets a view, and one set of indexes then reads all of them and writes the output. The
// product works likewise on whole columns. Ranges come from the views and matrices themselves,
// while the arrays, make and result come from the Bounded bases.
struct Stencil5 : BoundedStencil5 {
  [[gnu::noinline]] static void step(const Grid2& u, Grid2& next, int n, double r) {
    const auto inner = u.block({0, n}, {0, n});
    // north(i, j) stands for u(i - 1, j), so at i = 0 it reads the ghost row -1.
    const auto north = u.shifted(inner, -1, 0);
    const auto south = u.shifted(inner, 1, 0);
    const auto west = u.shifted(inner, 0, -1);
    const auto east = u.shifted(inner, 0, 1);
    // The zero shift gives next a view indexed like inner, so i and j serve both grids.
    const auto out = next.shifted(inner, 0, 0);
    for (const int i : inner.indexes(0)) {
      for (const int j : inner.indexes(1)) {
        out(i, j) = inner(i, j) + (r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - (4.0 * inner(i, j))));
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
};

struct Heat7 : BoundedHeat7 {
  [[gnu::noinline]] static void step(const Grid3& u, Grid3& next, int n, double r) {
    const auto inner = u.block({0, n}, {0, n}, {0, n});
    // Unlike in Stencil5, north and south lie along dimension 1 here and west and east along
    // dimension 2, since down and up take dimension 0.
    const auto down = u.shifted(inner, -1, 0, 0);
    const auto up = u.shifted(inner, 1, 0, 0);
    const auto north = u.shifted(inner, 0, -1, 0);
    const auto south = u.shifted(inner, 0, 1, 0);
    const auto west = u.shifted(inner, 0, 0, -1);
    const auto east = u.shifted(inner, 0, 0, 1);
    const auto out = next.shifted(inner, 0, 0, 0);
    for (const int i : inner.indexes(0)) {
      for (const int j : inner.indexes(1)) {
        for (const int k : inner.indexes(2)) {
          out(i, j, k) = inner(i, j, k) + (r * (down(i, j, k) + up(i, j, k) + north(i, j, k) + south(i, j, k) +
                                                west(i, j, k) + east(i, j, k) - (6.0 * inner(i, j, k))));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
};

struct Matmul : BoundedMatmul {
  [[gnu::noinline]] static void product(const Matrix& a, const Matrix& b, Matrix& c) {
    c.fill(0.0);
    for (const int j : c.indexes(1)) {
      const auto cj = c.slice<1>(j);
      const auto bj = b.slice<1>(j);
      // k runs over the columns of a but also indexes bj, so the rows of b must have the same
      // bounds.
      for (const int k : a.indexes(1)) {
        const auto ak = a.slice<1>(k);
        // Read once per k, so the stores to cj in the inner loop cannot call for another read.
        const double bkj = bj[k];
        for (const int i : cj.indexes()) {
          cj[i] += ak[i] * bkj;
        }
      }
    }
  }
  static void run(Arrays& m) { product(m.a, m.b, m.c); }
};

}  // namespace

KernelPath viewsPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "views"); }

}  // namespace bench::kernels
