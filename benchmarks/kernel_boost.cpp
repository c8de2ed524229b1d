// boost::multi_array with its index bases set to the kernels' lower bounds
// and its range checks on: compiled without NDEBUG, since Boost checks
// through assert. The matrices use Fortran storage order.
#include <boost/multi_array.hpp>

#include "kernel_table.hpp"

namespace bench::kernels {
namespace {

using Range = boost::multi_array_types::extent_range;
using Grid2 = boost::multi_array<double, 2>;
using Grid3 = boost::multi_array<double, 3>;
using Matrix = boost::multi_array<double, 2>;

// One five-point step from u to next. The arrays are never swapped, so every run starts from the
// same u and gives the same result.
struct Stencil5 {
  struct Arrays {
    Grid2 u;
    Grid2 next;
    int n;
    double r;
  };
  // The ranges exclude their upper end, so each dimension holds n + 2 cells: for n = 4, the
  // indexes -1 to 4.
  static Grid2 grid(int n) { return Grid2(boost::extents[Range(-1, n + 1)][Range(-1, n + 1)]); }
  static Arrays make(int n) {
    Arrays a{grid(n), grid(n), n, r};
    // Fills the ghost cells too, since the step reads them next to the edges. Only u needs them;
    // next is read back over 0 to n - 1.
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        a.u[i][j] = initial(i, j);
      }
    }
    return a;
  }
  // Kept out of line so that the loop stays a function of its own, with the arrays taken by
  // reference to avoid copying them.
  [[gnu::noinline]] static void step(const Grid2& u, Grid2& next, int n, double r) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        next[i][j] = u[i][j] + (r * (u[i - 1][j] + u[i + 1][j] + u[i][j - 1] + u[i][j + 1] - (4.0 * u[i][j])));
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
  // Writes n * n values, last index fastest; `out` must have room for them.
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        *out++ = a.next[i][j];
      }
    }
  }
};

// The seven-point counterpart of Stencil5: six neighbours along three axes, again from u to next
// without a swap.
struct Heat7 {
  struct Arrays {
    Grid3 u;
    Grid3 next;
    int n;
    double r;
  };
  static Grid3 grid(int n) { return Grid3(boost::extents[Range(-1, n + 1)][Range(-1, n + 1)][Range(-1, n + 1)]); }
  static Arrays make(int n) {
    Arrays a{grid(n), grid(n), n, r};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        for (int k = -1; k < n + 1; ++k) {
          a.u[i][j][k] = initial(i, j, k);
        }
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(const Grid3& u, Grid3& next, int n, double r) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          next[i][j][k] = u[i][j][k] + (r * (u[i - 1][j][k] + u[i + 1][j][k] + u[i][j - 1][k] + u[i][j + 1][k] +
                                             u[i][j][k - 1] + u[i][j][k + 1] - (6.0 * u[i][j][k])));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
  // Needs room for n * n * n values at `out`.
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        for (int k = 0; k < a.n; ++k) {
          *out++ = a.next[i][j][k];
        }
      }
    }
  }
};

// The product c = a * b of square matrices indexed from 1.
struct Matmul {
  struct Arrays {
    Matrix a;
    Matrix b;
    Matrix c;
    int n;
  };
  static Matrix matrix(int n) {
    // Makes the first index the contiguous one, which the loops in product() rely on for their
    // speed, not for their result.
    return Matrix(boost::extents[Range(1, n + 1)][Range(1, n + 1)], boost::fortran_storage_order());
  }
  static Arrays make(int n) {
    Arrays m{matrix(n), matrix(n), matrix(n), n};
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        m.a[i][j] = initialA(i, j);
        m.b[i][j] = initialB(i, j);
      }
    }
    return m;
  }
  [[gnu::noinline]] static void product(const Matrix& a, const Matrix& b, Matrix& c, int n) {
    // The products are accumulated with +=, so c has to be cleared first or a second run would add
    // to the first one's result.
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        c[i][j] = 0.0;
      }
    }
    for (int j = 1; j <= n; ++j) {
      for (int k = 1; k <= n; ++k) {
        // With j and k fixed, the innermost loop goes down one column of c and one of a, both
        // contiguous.
        for (int i = 1; i <= n; ++i) {
          c[i][j] += a[i][k] * b[k][j];
        }
      }
    }
  }
  static void run(Arrays& m) { product(m.a, m.b, m.c, m.n); }
  // Goes row by row although the storage is by column, so the output order does not depend on the
  // layout.
  static void result(const Arrays& m, double* out) {
    for (int i = 1; i <= m.n; ++i) {
      for (int j = 1; j <= m.n; ++j) {
        *out++ = m.c[i][j];
      }
    }
  }
};

}  // namespace

KernelPath boostPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "boost::multi_array"); }

}  // namespace bench::kernels
