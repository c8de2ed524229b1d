// The limit: flat buffers reached through raw pointers, every offset written
// out by hand, the extents copied into locals before each loop.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "kernel_table.hpp"

namespace bench::kernels {
namespace {

// Computes the three kernels on flat buffers and supplies the results that pathsAgree compares the
// other paths with, as rawPath comes first in pathsOf. For each kernel, make sizes and fills the
// vectors, run passes their data pointers to a loop that does its own offset arithmetic, and
// result copies the output without ghost cells. The layout is spelled out or called upon in all
// three places, so a change to it must reach each of them.
struct Stencil5 {
  struct Arrays {
    std::vector<double> u;
    std::vector<double> next;
    int n;
    double r;
  };
  static Arrays make(int n) {
    // Both grids start at zero and step writes the interior of next alone, so the ghost ring of
    // next stays zero.
    Arrays a{std::vector<double>(ghosted(n, 2)), std::vector<double>(ghosted(n, 2)), n, kernels::r};
    const std::ptrdiff_t w = n + 2;
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        a.u[static_cast<std::size_t>(((i + 1) * w) + (j + 1))] = initial(i, j);
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(const double* u, double* next, int n, double r) {
    const std::ptrdiff_t w = n + 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // The + 1 skips the ghost cell before each axis: with n = 30, w is 32, (0, 0) lies at 33
        // and its neighbours at 1, 65, 32 and 34.
        const std::ptrdiff_t at = ((i + 1) * w) + (j + 1);
        next[at] = u[at] + (r * (u[at - w] + u[at + w] + u[at - 1] + u[at + 1] - (4.0 * u[at])));
      }
    }
  }
  static void run(Arrays& a) { step(a.u.data(), a.next.data(), a.n, a.r); }
  static void result(const Arrays& a, double* out) {
    const std::ptrdiff_t w = a.n + 2;
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        *out++ = a.next[static_cast<std::size_t>(((i + 1) * w) + (j + 1))];
      }
    }
  }
};

struct Heat7 {
  struct Arrays {
    std::vector<double> u;
    std::vector<double> next;
    int n;
    double r;
  };
  // Elements along k are adjacent, and w must be n + 2 to count the ghosts at both ends.
  static std::size_t offset(int i, int j, int k, std::ptrdiff_t w) {
    return static_cast<std::size_t>(((((i + 1) * w) + (j + 1)) * w) + (k + 1));
  }
  static Arrays make(int n) {
    Arrays a{std::vector<double>(ghosted(n, 3)), std::vector<double>(ghosted(n, 3)), n, kernels::r};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        for (int k = -1; k < n + 1; ++k) {
          a.u[offset(i, j, k, n + 2)] = initial(i, j, k);
        }
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(const double* u, double* next, int n, double r) {
    const std::ptrdiff_t w = n + 2;
    const std::ptrdiff_t plane = w * w;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          // The same place as offset(i, j, k, w), multiplied out so that a neighbour along i is
          // one plane away. With n = 8, (0, 0, 0) lies at 111, with 11 and 211 along i, 101 and
          // 121 along j, 110 and 112 along k.
          const std::ptrdiff_t at = ((i + 1) * plane) + ((j + 1) * w) + (k + 1);
          next[at] =
              u[at] +
              (r * (u[at - plane] + u[at + plane] + u[at - w] + u[at + w] + u[at - 1] + u[at + 1] - (6.0 * u[at])));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u.data(), a.next.data(), a.n, a.r); }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        for (int k = 0; k < a.n; ++k) {
          *out++ = a.next[offset(i, j, k, a.n + 2)];
        }
      }
    }
  }
};

// Column-major, element (i, j) at (i - 1) + (j - 1) * n.
struct Matmul {
  struct Arrays {
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> c;
    int n;
  };
  static Arrays make(int n) {
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Arrays m{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count), n};
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        const auto at = static_cast<std::size_t>((i - 1) + (std::ptrdiff_t{j - 1} * n));
        // Here j plays the k of initialA, and on the next line i plays the k of initialB.
        m.a[at] = initialA(i, j);
        m.b[at] = initialB(i, j);
      }
    }
    return m;
  }
  [[gnu::noinline]] static void product(const double* a, const double* b, double* c, int n) {
    std::fill(c, c + (std::ptrdiff_t{n} * n), 0.0);
    for (int j = 1; j <= n; ++j) {
      for (int k = 1; k <= n; ++k) {
        // With i innermost, c and a are walked through adjacent elements while the element of b
        // stays fixed.
        for (int i = 1; i <= n; ++i) {
          c[(i - 1) + (std::ptrdiff_t{j - 1} * n)] +=
              a[(i - 1) + (std::ptrdiff_t{k - 1} * n)] * b[(k - 1) + (std::ptrdiff_t{j - 1} * n)];
        }
      }
    }
  }
  static void run(Arrays& m) { product(m.a.data(), m.b.data(), m.c.data(), m.n); }
  static void result(const Arrays& m, double* out) {
    // Against the storage order, i is the outer loop, so that out is filled row by row: with n =
    // 5, the second value is c(1, 2), read from offset 5.
    for (int i = 1; i <= m.n; ++i) {
      for (int j = 1; j <= m.n; ++j) {
        *out++ = m.c[static_cast<std::size_t>((i - 1) + (std::ptrdiff_t{j - 1} * m.n))];
      }
    }
  }
};

}  // namespace

KernelPath rawPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "raw"); }

}  // namespace bench::kernels
