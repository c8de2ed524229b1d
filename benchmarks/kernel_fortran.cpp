// The Fortran routines of kernels.f90, built with and without
// -fcheck=bounds, called through bind(C) on buffers laid out as the raw
// path's. The loops are Fortran's; this file only holds the arrays.
#include <cstddef>
#include <vector>

#include "kernel_table.hpp"

extern "C" {
// Runs each kernel in an external Fortran routine on plain vectors that this code allocates, fills
// and reads back. The routines are template arguments, so the checked and unchecked variants share
// the same set-up and differ only in the function called. n and r are passed by value, which the
// Fortran side has to declare as such, and the arrays are bare pointers, so their extents must
// follow from n alone.
void fortran_stencil5(int n, double r, const double* u, double* next);
void fortran_heat7(int n, double r, const double* u, double* next);
void fortran_matprod(int n, const double* a, const double* b, double* c);
void fortran_stencil5_checked(int n, double r, const double* u, double* next);
void fortran_heat7_checked(int n, double r, const double* u, double* next);
void fortran_matprod_checked(int n, const double* a, const double* b, double* c);
}

namespace bench::kernels {
namespace {

using Step = void (*)(int, double, const double*, double*);
using Product = void (*)(int, const double*, const double*, double*);

// A grid of rank `rank` over [-1, n + 1) per dimension, row-major.
template <int rank>
struct Grids {
  std::vector<double> u;
  std::vector<double> next;
  int n{};
  double r{};

  // The offset of the ghosted index (i, j[, k]) given from the outer dimension.
  [[nodiscard]] std::size_t offset(int i, int j, int k = -1) const {
    // The wider type keeps the products below from overflowing int. For n = 4, w is 6: (0, 0) lies
    // at 1 * 6 + 1 = 7, and (0, 0, 0) at 7 * 6 + 1 = 43.
    const std::ptrdiff_t w = n + 2;
    std::ptrdiff_t at = ((i + 1) * w) + (j + 1);
    if constexpr (rank == 3) {
      at = (at * w) + (k + 1);
    }
    return static_cast<std::size_t>(at);
  }
};

// Each routine makes a type of its own, as tableFor takes the kernels as types.
template <Step step>
struct Stencil5 {
  using Arrays = Grids<2>;
  static Arrays make(int n) {
    Arrays a{std::vector<double>(ghosted(n, 2)), std::vector<double>(ghosted(n, 2)), n, r};
    // The ghost cells are filled as well, because the stencil reads them; next needs no start
    // values of its own inside the grid, where the step writes.
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        a.u[a.offset(i, j)] = initial(i, j);
      }
    }
    return a;
  }
  static void run(Arrays& a) { step(a.n, a.r, a.u.data(), a.next.data()); }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        *out++ = a.next[a.offset(i, j)];
      }
    }
  }
};

// Like Stencil5 with a third index, which runs fastest in memory and in result().
template <Step step>
struct Heat7 {
  using Arrays = Grids<3>;
  static Arrays make(int n) {
    Arrays a{std::vector<double>(ghosted(n, 3)), std::vector<double>(ghosted(n, 3)), n, r};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        for (int k = -1; k < n + 1; ++k) {
          a.u[a.offset(i, j, k)] = initial(i, j, k);
        }
      }
    }
    return a;
  }
  static void run(Arrays& a) { step(a.n, a.r, a.u.data(), a.next.data()); }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        for (int k = 0; k < a.n; ++k) {
          *out++ = a.next[a.offset(i, j, k)];
        }
      }
    }
  }
};

// Column-major, (i, j) from 1 at (i - 1) + (j - 1) * n.
template <Product product>
struct Matmul {
  struct Arrays {
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> c;
    int n{};
  };
  static std::size_t offset(int i, int j, int n) {
    // For n = 3, (2, 3) lies at 1 + 2 * 3 = 7. The multiplication is done in ptrdiff_t, so it
    // cannot overflow int.
    return static_cast<std::size_t>((i - 1) + (std::ptrdiff_t{j - 1} * n));
  }
  static Arrays make(int n) {
    // Both factors are widened before multiplying, for the same reason.
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Arrays m{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count), n};
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        m.a[offset(i, j, n)] = initialA(i, j);
        m.b[offset(i, j, n)] = initialB(i, j);
      }
    }
    return m;
  }
  static void run(Arrays& m) { product(m.n, m.a.data(), m.b.data(), m.c.data()); }
  // Steps along rows, so successive reads are n elements apart, but the values come out in row
  // order.
  static void result(const Arrays& m, double* out) {
    for (int i = 1; i <= m.n; ++i) {
      for (int j = 1; j <= m.n; ++j) {
        *out++ = m.c[offset(i, j, m.n)];
      }
    }
  }
};

}  // namespace

KernelPath fortranPath(Kernel kernel) {
  return tableFor<Stencil5<&fortran_stencil5>, Heat7<&fortran_heat7>, Matmul<&fortran_matprod>>(kernel, "gfortran");
}

// The label must differ from the unchecked path's, since it is what tells the two apart.
KernelPath fortranCheckedPath(Kernel kernel) {
  return tableFor<Stencil5<&fortran_stencil5_checked>, Heat7<&fortran_heat7_checked>, Matmul<&fortran_matprod_checked>>(
      kernel, "gfortran-checked");
}

}  // namespace bench::kernels
