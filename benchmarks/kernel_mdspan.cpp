// std::mdspan under libc++'s fast hardening mode, which checks every index
// of operator[] against its extent. Compiled with -stdlib=libc++ -std=c++23
// into a binary linked against libstdc++: only plain types cross the
// boundary, and nothing here may need libc++'s shared library (so the
// buffers are unique_ptrs, not vectors). std::mdspan's indexes start at 0:
// a grid over [-1, n + 1) is reached at i + 1, a matrix over [1, n + 1) at
// i - 1, as its users write them.
#include <cstddef>
#include <cstdlib>
#include <mdspan>
#include <memory>

#include "kernel_table.hpp"

// operator[]'s check reports through this hook; the benchmark never reaches
// it, and defining it keeps libc++'s library out of the link.
namespace std::inline __1 {
[[noreturn]] void __libcpp_verbose_abort(const char* /*format*/, ...) { std::abort(); }
}  // namespace std::inline __1

namespace bench::kernels {
namespace {

using Grid2 = std::mdspan<double, std::dextents<int, 2>>;
using Grid3 = std::mdspan<double, std::dextents<int, 3>>;
using Matrix = std::mdspan<double, std::dextents<int, 2>, std::layout_left>;

struct Stencil5 {
  struct Arrays {
    std::unique_ptr<double[]> uElements;
    std::unique_ptr<double[]> nextElements;
    Grid2 u;
    Grid2 next;
    double r;
  };
  static Arrays make(int n) {
    Arrays a{std::make_unique<double[]>(ghosted(n, 2)), std::make_unique<double[]>(ghosted(n, 2)), {}, {}, r};
    a.u = Grid2(a.uElements.get(), n + 2, n + 2);
    a.next = Grid2(a.nextElements.get(), n + 2, n + 2);
    for (int i = 0; i < n + 2; ++i) {
      for (int j = 0; j < n + 2; ++j) {
        a.u[i, j] = initial(i - 1, j - 1);
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(Grid2 u, Grid2 next, double r) {
    const int n = u.extent(0) - 2;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        next[i, j] = u[i, j] + (r * (u[i - 1, j] + u[i + 1, j] + u[i, j - 1] + u[i, j + 1] - (4.0 * u[i, j])));
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.r); }
  static void result(const Arrays& a, double* out) {
    for (int i = 1; i < a.next.extent(0) - 1; ++i) {
      for (int j = 1; j < a.next.extent(1) - 1; ++j) {
        *out++ = a.next[i, j];
      }
    }
  }
};

struct Heat7 {
  struct Arrays {
    std::unique_ptr<double[]> uElements;
    std::unique_ptr<double[]> nextElements;
    Grid3 u;
    Grid3 next;
    double r;
  };
  static Arrays make(int n) {
    Arrays a{std::make_unique<double[]>(ghosted(n, 3)), std::make_unique<double[]>(ghosted(n, 3)), {}, {}, r};
    a.u = Grid3(a.uElements.get(), n + 2, n + 2, n + 2);
    a.next = Grid3(a.nextElements.get(), n + 2, n + 2, n + 2);
    for (int i = 0; i < n + 2; ++i) {
      for (int j = 0; j < n + 2; ++j) {
        for (int k = 0; k < n + 2; ++k) {
          a.u[i, j, k] = initial(i - 1, j - 1, k - 1);
        }
      }
    }
    return a;
  }
  [[gnu::noinline]] static void step(Grid3 u, Grid3 next, double r) {
    const int n = u.extent(0) - 2;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
          next[i, j, k] = u[i, j, k] + (r * (u[i - 1, j, k] + u[i + 1, j, k] + u[i, j - 1, k] + u[i, j + 1, k] +
                                             u[i, j, k - 1] + u[i, j, k + 1] - (6.0 * u[i, j, k])));
        }
      }
    }
  }
  static void run(Arrays& a) { step(a.u, a.next, a.r); }
  static void result(const Arrays& a, double* out) {
    const int n = a.next.extent(0) - 2;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
          *out++ = a.next[i, j, k];
        }
      }
    }
  }
};

struct Matmul {
  struct Arrays {
    std::unique_ptr<double[]> elements;
    Matrix a;
    Matrix b;
    Matrix c;
  };
  static Arrays make(int n) {
    const auto count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    Arrays m{std::make_unique<double[]>(3 * count), {}, {}, {}};
    m.a = Matrix(m.elements.get(), n, n);
    m.b = Matrix(m.elements.get() + count, n, n);
    m.c = Matrix(m.elements.get() + (2 * count), n, n);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        m.a[i, j] = initialA(i + 1, j + 1);
        m.b[i, j] = initialB(i + 1, j + 1);
      }
    }
    return m;
  }
  [[gnu::noinline]] static void product(Matrix a, Matrix b, Matrix c) {
    const int n = c.extent(0);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        c[i, j] = 0.0;
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) {
          c[i, j] += a[i, k] * b[k, j];
        }
      }
    }
  }
  static void run(Arrays& m) { product(m.a, m.b, m.c); }
  static void result(const Arrays& m, double* out) {
    for (int i = 0; i < m.c.extent(0); ++i) {
      for (int j = 0; j < m.c.extent(1); ++j) {
        *out++ = m.c[i, j];
      }
    }
  }
};

}  // namespace

KernelPath mdspanHardenedPath(Kernel kernel) { return tableFor<Stencil5, Heat7, Matmul>(kernel, "mdspan-hardened"); }

}  // namespace bench::kernels
