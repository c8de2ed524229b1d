// The limit of every loop of the benchmark of arrays of any rank: the raw
// pointer with hand-written offsets, in a translation unit of its own.
#include <cstddef>
#include <memory>

#include "loops.hpp"
#include "md_path.hpp"

namespace bench::md {
namespace {

// The limit: a buffer and the bounds, copied into locals before each loop
// as hand-tuned code would; every offset written out by hand.
template <class T>
struct RawGrid {
  // One contiguous allocation that carries no record of its layout: the row functions index it as
  // row-major and the column functions as column-major, so a buffer written by one kind must be
  // read by the same kind.
  std::unique_ptr<T[]> elements;
  // n2 takes part in the rank 3 functions alone; the rank 2 ones neither size nor index by it.
  Extents extents;
};

// The functions take untyped handles so that arrays of different types fit one table of function
// pointers. A handle must come from make2 or make3 of the same T, since the casts back are
// unchecked.
template <class T>
struct RawNestedLoops {
  using Array = RawGrid<T>;
  using Sum = typename Element<T>::Sum;

  // Each extent is widened before the multiplication, so the product is not formed in int.
  // make_unique value-initialises the array, so a sum taken before any write reads zeros, not
  // indeterminate values.
  static void* make2(const Extents& e) {
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(e.n0) * static_cast<std::size_t>(e.n1)), e};
  }
  static void* make3(const Extents& e) {
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(e.n0) * static_cast<std::size_t>(e.n1) *
                                           static_cast<std::size_t>(e.n2)),
                     e};
  }
  // The cast restores the real type, without which delete could not run the unique_ptr destructor
  // that frees the elements.
  static void destroy(void* array) { delete static_cast<Array*>(array); }
  static const Array& of(const void* handle) { return *static_cast<const Array*>(handle); }
  static Array& of(void* handle) { return *static_cast<Array*>(handle); }

  // Row-major over [lower, lower + n0) x [lower, lower + n1): i outer.
  [[gnu::noinline]] static Sum sumRows(const void* handle) {
    const Array& a = of(handle);
    const T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    // Being ptrdiff_t, the width makes the whole offset computation below ptrdiff_t rather than
    // int.
    const std::ptrdiff_t width = a.extents.n1;
    Sum sum{};
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        // Subtracting the lower bounds turns indexes into offsets from zero. With n1 = 5, the
        // element two rows and three columns past the first is at 2 * 5 + 3 = 13.
        add(sum, p[((i - first0) * width) + (j - first1)]);
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeRows(void* handle, int value) {
    Array& a = of(handle);
    T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const std::ptrdiff_t width = a.extents.n1;
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        // The second argument is built from the indexes themselves, not the offsets, so it shifts
        // with lowerBound.
        store(p[((i - first0) * width) + (j - first1)], i + j, value);
      }
    }
  }
  // Column-major: j outer.
  [[gnu::noinline]] static Sum sumColumns(const void* handle) {
    const Array& a = of(handle);
    const T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    // Columns are contiguous here, so the stride between them is the number of rows. With n0 = 4
    // and n1 = 5, the element two rows and three columns in is at 3 * 4 + 2 = 14, where the
    // row-major layout has 13.
    const std::ptrdiff_t height = a.extents.n0;
    Sum sum{};
    for (int j = first1; j < last1; ++j) {
      for (int i = first0; i < last0; ++i) {
        add(sum, p[((j - first1) * height) + (i - first0)]);
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeColumns(void* handle, int value) {
    Array& a = of(handle);
    T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const std::ptrdiff_t height = a.extents.n0;
    for (int j = first1; j < last1; ++j) {
      for (int i = first0; i < last0; ++i) {
        store(p[((j - first1) * height) + (i - first0)], i + j, value);
      }
    }
  }
  // The indexes one in from each edge of a row-major array.
  [[gnu::noinline]] static Sum sumBlock(const void* handle) {
    const Array& a = of(handle);
    const T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const std::ptrdiff_t width = a.extents.n1;
    Sum sum{};
    // Only the loop bounds shrink; offsets still count from first0 and first1 over the full width.
    // A 4 x 5 array gives 2 x 3 = 6 elements, and an extent of 2 or less gives none.
    for (int i = first0 + 1; i < last0 - 1; ++i) {
      for (int j = first1 + 1; j < last1 - 1; ++j) {
        add(sum, p[((i - first0) * width) + (j - first1)]);
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeBlock(void* handle, int value) {
    Array& a = of(handle);
    T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const std::ptrdiff_t width = a.extents.n1;
    for (int i = first0 + 1; i < last0 - 1; ++i) {
      for (int j = first1 + 1; j < last1 - 1; ++j) {
        store(p[((i - first0) * width) + (j - first1)], i + j, value);
      }
    }
  }
  // Row-major, rank 3: i, j, k from outer to inner.
  [[gnu::noinline]] static Sum sumRows3(const void* handle) {
    const Array& a = of(handle);
    const T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const int first2 = lowerBound;
    const int last2 = lowerBound + a.extents.n2;
    // The braces widen n1 before the multiplication, which would otherwise be done in int and
    // could overflow. For 2 x 3 x 4, plane is 12 and width 4, so the last element is at 12 + 2 * 4
    // + 3 = 23.
    const std::ptrdiff_t plane = std::ptrdiff_t{a.extents.n1} * a.extents.n2;
    const std::ptrdiff_t width = a.extents.n2;
    Sum sum{};
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        for (int k = first2; k < last2; ++k) {
          add(sum, p[((i - first0) * plane) + ((j - first1) * width) + (k - first2)]);
        }
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeRows3(void* handle, int value) {
    Array& a = of(handle);
    T* const p = a.elements.get();
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const int first2 = lowerBound;
    const int last2 = lowerBound + a.extents.n2;
    const std::ptrdiff_t plane = std::ptrdiff_t{a.extents.n1} * a.extents.n2;
    const std::ptrdiff_t width = a.extents.n2;
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        for (int k = first2; k < last2; ++k) {
          store(p[((i - first0) * plane) + ((j - first1) * width) + (k - first2)], i + j + k, value);
        }
      }
    }
  }
};

// The limit: one row-major buffer per grid, (m + 2) wide, the offsets of the
// neighbours written out by hand.
struct RawStencilGrid {
  // Holds (n + 2) * (m + 2) values: n and m count the interior cells only, and a border one cell
  // wide surrounds them.
  std::unique_ptr<double[]> elements;
  int n;
  int m;
};

// Grid must be an aggregate of elements, n and m in that order, because make initialises it by
// position.
template <class Grid>
struct RawStencilLoops {
  using Both = Grids<Grid>;
  static void* make(int n, int m) {
    const std::size_t count = static_cast<std::size_t>(n + 2) * static_cast<std::size_t>(m + 2);
    // Both buffers start as zeros and only u is then filled. As step writes interior cells alone,
    // the border of the grid it writes keeps whatever it held.
    auto* grids = new Both{{std::make_unique<double[]>(count), n, m}, {std::make_unique<double[]>(count), n, m}};
    fillInitial(grids->u.elements.get(), n, m);
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  // Copies next with its border, so out needs room for (n + 2) * (m + 2) doubles.
  static void result(const void* grids, double* out) {
    const Grid& next = static_cast<const Both*>(grids)->next;
    const std::size_t count = static_cast<std::size_t>(next.n + 2) * static_cast<std::size_t>(next.m + 2);
    for (std::size_t k = 0; k < count; ++k) {
      out[k] = next.elements[k];
    }
  }
  // The sizes come from uGrid alone, so nextGrid must have the same ones. The two must be distinct
  // buffers: updating in place would feed already changed north and west neighbours into later
  // cells.
  [[gnu::noinline]] static void step(const Grid& uGrid, Grid& nextGrid, double r) {
    const double* const u = uGrid.elements.get();
    double* const next = nextGrid.elements.get();
    const int n = uGrid.n;
    const int m = uGrid.m;
    const std::ptrdiff_t width = m + 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) {
        // i and j count interior cells from zero, and the added ones skip the border. With n = 3
        // and m = 4 the width is 6: the first cell is at 7 with neighbours 1, 13, 6 and 8, and the
        // last at 22 reaches 28, inside the 30 elements.
        const std::ptrdiff_t at = ((i + 1) * width) + (j + 1);
        next[at] = u[at] + (r * (u[at - width] + u[at + width] + u[at - 1] + u[at + 1] - (4.0 * u[at])));
      }
    }
  }
};

}  // namespace

template <class T>
const NestedPath<T>* rawNestedPaths() {
  using R = RawNestedLoops<T>;
  // Static storage keeps the table valid after the return. The row of null pointers marks its end,
  // so new entries go before it.
  static const NestedPath<T> paths[] = {
      {"rows", "raw", &R::make2, &R::destroy, &R::sumRows, &R::writeRows},
      {"columns", "raw", &R::make2, &R::destroy, &R::sumColumns, &R::writeColumns},
      {"block", "raw", &R::make2, &R::destroy, &R::sumBlock, &R::writeBlock},
      {"rows3", "raw", &R::make3, &R::destroy, &R::sumRows3, &R::writeRows3},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  return &paths[0];
}
// The template's body is visible only in this translation unit, so each element type used
// elsewhere needs an instantiation here or the link fails.
template const NestedPath<int>* rawNestedPaths();
template const NestedPath<double>* rawNestedPaths();

StencilPath rawStencilPath() {
  using Raw = RawStencilLoops<RawStencilGrid>;
  // step takes typed grids while the other functions take untyped handles, so it is passed through
  // stepOf.
  return {"raw", &Raw::make, &Raw::destroy, &stepOf<Raw>, &Raw::result};
}

}  // namespace bench::md
