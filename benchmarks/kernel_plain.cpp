// This library's arrays in the loops written as in Fortran: every element,
// neighbours included, reached by its own indexes, each access checked.
#include "kernel_bounded_arrays.hpp"
#include "kernel_table.hpp"

namespace bench::kernels {
namespace {

// Updates grids and multiplies matrices with a single indexed expression per element. Each struct
// adds just its loop and a run that unpacks Arrays into it; the storage, make and result that
// tableOf also needs come from the Bounded base. Since run leaves u, a and b as they were,
// repeated runs repeat the same work.
struct Stencil5 : BoundedStencil5 {
  [[gnu::noinline]] static void step(const Grid2& u, Grid2& next, int n, double r) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // At i = 0 this reads u(-1, j) and at i = n - 1 it reads u(n, j), so the ghost ring must
        // hold values before the step.
        next(i, j) = u(i, j) + (r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - (4.0 * u(i, j))));
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
};

struct Heat7 : BoundedHeat7 {
  [[gnu::noinline]] static void step(const Grid3& u, Grid3& next, int n, double r) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          next(i, j, k) = u(i, j, k) + (r * (u(i - 1, j, k) + u(i + 1, j, k) + u(i, j - 1, k) + u(i, j + 1, k) +
                                             u(i, j, k - 1) + u(i, j, k + 1) - (6.0 * u(i, j, k))));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
};

struct Matmul : BoundedMatmul {
  [[gnu::noinline]] static void product(const Matrix& a, const Matrix& b, Matrix& c, int n) {
    // The loops below add to c, so without this a second run would pile onto the first product.
    c.fill(0.0);
    for (int j = 1; j <= n; ++j) {
      for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) {
          c(i, j) += a(i, k) * b(k, j);
        }
      }
    }
  }
  static void run(Arrays& m) { product(m.a, m.b, m.c, m.n); }
};

}  // namespace

KernelPath plainPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "plain"); }

}  // namespace bench::kernels
