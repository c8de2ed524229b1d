// Flat std::vectors with hand-written offsets, every access through at(),
// which checks the flat offset only: a bad index in one dimension that
// lands inside the buffer goes unnoticed. The extents and lower bounds are
// locals, as a function that takes them as parameters holds them.
#include <cstddef>
#include <vector>

#include "kernel_table.hpp"

namespace bench::kernels {
namespace {

// Does the arithmetic of the raw loops, but passes whole vectors to them so that at() can compare
// every offset with the size and throw std::out_of_range. Within a struct, make, the loop and
// result must agree on one layout: Heat7 and Matmul share it through offset, while Stencil5 writes
// the formula out in each place. Through the table, arrays are made once, run as often as wanted,
// and then read by result or destroyed.
struct Stencil5 {
  struct Arrays {
    std::vector<double> u;
    std::vector<double> next;
    int n;
    double r;
  };
  static Arrays make(int n) {
    Arrays a{std::vector<double>(ghosted(n, 2)), std::vector<double>(ghosted(n, 2)), n, kernels::r};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        a.u.at(static_cast<std::size_t>(((i + 1) * std::ptrdiff_t{n + 2}) + (j + 1))) = initial(i, j);
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(const std::vector<double>& u, std::vector<double>& next, int n, double r) {
    const std::ptrdiff_t w = n + 2;
    // Holds w by value, so stores through next cannot change it. With n = 7, w is 9 and the column
    // overrun (0, 8) gives 18, the place of (1, -1), which at() accepts.
    const auto at = [w](int i, int j) { return static_cast<std::size_t>(((i + 1) * w) + (j + 1)); };
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // As written, six checked reads and one checked write. The ghost ring keeps the reads in
        // range even for n = 1, where the centre at 4 reads 1, 7, 3 and 5 of 9 elements.
        next.at(at(i, j)) = u.at(at(i, j)) + (r * (u.at(at(i - 1, j)) + u.at(at(i + 1, j)) + u.at(at(i, j - 1)) +
                                                   u.at(at(i, j + 1)) - (4.0 * u.at(at(i, j)))));
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        *out++ = a.next.at(static_cast<std::size_t>(((i + 1) * std::ptrdiff_t{a.n + 2}) + (j + 1)));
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
  // A negative sum turns into a huge size_t, which at() rejects.
  static std::size_t offset(int i, int j, int k, std::ptrdiff_t w) {
    return static_cast<std::size_t>(((((i + 1) * w) + (j + 1)) * w) + (k + 1));
  }
  static Arrays make(int n) {
    Arrays a{std::vector<double>(ghosted(n, 3)), std::vector<double>(ghosted(n, 3)), n, kernels::r};
    // Runs from -1 to n on each axis, so the ghost faces that step reads hold values of initial
    // too.
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < n + 1; ++j) {
        for (int k = -1; k < n + 1; ++k) {
          a.u.at(offset(i, j, k, n + 2)) = initial(i, j, k);
        }
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(const std::vector<double>& u, std::vector<double>& next, int n, double r) {
    const std::ptrdiff_t w = n + 2;
    const auto at = [w](int i, int j, int k) { return offset(i, j, k, w); };
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
          next.at(at(i, j, k)) =
              u.at(at(i, j, k)) +
              (r * (u.at(at(i - 1, j, k)) + u.at(at(i + 1, j, k)) + u.at(at(i, j - 1, k)) + u.at(at(i, j + 1, k)) +
                    u.at(at(i, j, k - 1)) + u.at(at(i, j, k + 1)) - (6.0 * u.at(at(i, j, k)))));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.n, a.r); }
  static void result(const Arrays& a, double* out) {
    for (int i = 0; i < a.n; ++i) {
      for (int j = 0; j < a.n; ++j) {
        // Leaves the ghosts out, so out needs room for n * n * n doubles.
        for (int k = 0; k < a.n; ++k) {
          *out++ = a.next.at(offset(i, j, k, a.n + 2));
        }
      }
    }
  }
};

// Column-major from 1: (i, j) at (i - lower) + (j - lower) * n.
struct Matmul {
  struct Arrays {
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> c;
    int n;
  };
  // With lower = 1 and n = 5, (2, 3) gives 1 + 2 * 5 = 11. The row index 0 in (0, 2) gives 4, the
  // place of (5, 1), and so passes at().
  static std::size_t offset(int i, int j, int lower, std::ptrdiff_t n) {
    return static_cast<std::size_t>((i - lower) + ((j - lower) * n));
  }
  static Arrays make(int n) {
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Arrays m{std::vector<double>(count), std::vector<double>(count), std::vector<double>(count), n};
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        m.a.at(offset(i, j, 1, n)) = initialA(i, j);
        m.b.at(offset(i, j, 1, n)) = initialB(i, j);
      }
    }
    return m;
  }
  [[gnu::noinline]] static void product(const std::vector<double>& a, const std::vector<double>& b,
                                        std::vector<double>& c, int n, int lower) {
    const auto at = [n, lower](int i, int j) { return offset(i, j, lower, n); };
    // A pass of its own before the sums, because each c(i, j) is then added to n times; these
    // stores are checked as well.
    for (int j = lower; j < lower + n; ++j) {
      for (int i = lower; i < lower + n; ++i) {
        c.at(at(i, j)) = 0.0;
      }
    }
    for (int j = lower; j < lower + n; ++j) {
      for (int k = lower; k < lower + n; ++k) {
        for (int i = lower; i < lower + n; ++i) {
          // Three elements are reached through at() on each inner pass, b(k, j) among them
          // although it does not depend on i.
          c.at(at(i, j)) += a.at(at(i, k)) * b.at(at(k, j));
        }
      }
    }
  }
  // The loops start at lower and offset subtracts it again, so the bound decides the index values
  // but not the elements visited; 1 matches the indexes in make and result.
  static void run(Arrays& m) { product(m.a, m.b, m.c, m.n, 1); }
  static void result(const Arrays& m, double* out) {
    for (int i = 1; i <= m.n; ++i) {
      for (int j = 1; j <= m.n; ++j) {
        *out++ = m.c.at(offset(i, j, 1, m.n));
      }
    }
  }
};

}  // namespace

KernelPath vectorAtPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "vector.at"); }

}  // namespace bench::kernels
