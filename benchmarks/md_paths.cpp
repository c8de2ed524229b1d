// The paths of arrays of any rank that need no special flags: the raw
// pointer with hand-written offsets (the limit), this library's arrays and
// views, and a flat std::vector with hand-written offsets, unchecked and
// through at().
#include <bounded_array>

#include <cstddef>
#include <memory>
#include <vector>

#include "loops.hpp"
#include "md_path.hpp"

namespace bench::md {
namespace {

using bounded_array::BasicBoundedMdArray;
using bounded_array::ColumnMajor;
using bounded_array::IndexRange;
using bounded_array::RowMajor;

// The limit: a buffer and the bounds, copied into locals before each loop
// as hand-tuned code would; every offset written out by hand.
template <class T>
struct RawGrid {
  // The buffer does not record its layout: sumRows reads it row by row and sumColumns column by
  // column, so a sum must be paired with the write of the same order.
  std::unique_ptr<T[]> elements;
  // n2 plays no part in the rank 2 loops, neither in the size nor in an offset.
  Extents extents;
};

// One make2 and one destroy serve the rows, columns and block loops, because those differ only in
// how they compute offsets. The sums and writes take the void handle themselves, so they go into
// the table without a lambda.
template <class T>
struct RawNestedLoops {
  using Array = RawGrid<T>;
  using Sum = typename Element<T>::Sum;

  static void* make2(const Extents& e) {
    // Each extent is widened before the multiplication, so the product is not computed in int.
    // make_unique sets the elements to zero, so a sum taken before any write reads defined values.
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(e.n0) * static_cast<std::size_t>(e.n1)), e};
  }
  static void* make3(const Extents& e) {
    // Extents 5, 7 and 3 give 105 elements, held plane by plane.
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(e.n0) * static_cast<std::size_t>(e.n1) *
                                           static_cast<std::size_t>(e.n2)),
                     e};
  }
  // The cast back to Array is needed for the destructor of the unique_ptr, and with it the
  // buffer's release, to run.
  static void destroy(void* array) { delete static_cast<Array*>(array); }
  // Keeps the constness of the handle, so that a sum cannot assign to the extents or replace the
  // buffer.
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
    // Being a ptrdiff_t, the width makes the whole offset below pointer-wide rather than int.
    const std::ptrdiff_t width = a.extents.n1;
    Sum sum{};
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        // Subtracting the lower bounds turns indexes into offsets from zero: in a 5 x 7 array (0,
        // 2) is at (1 * 7) + 3 = 10.
        add(sum, p[((i - first0) * width) + (j - first1)]);
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeRows(void* handle, int value) {
    Array& a = of(handle);
    T* const p = a.elements.get();
    // For T = int a store through p could, as far as the compiler can tell, change a.extents,
    // which also holds ints. Bounds read from the struct inside the loop might then be reloaded
    // after each store; the locals avoid that.
    const int first0 = lowerBound;
    const int last0 = lowerBound + a.extents.n0;
    const int first1 = lowerBound;
    const int last1 = lowerBound + a.extents.n1;
    const std::ptrdiff_t width = a.extents.n1;
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        // The stored value is made from the logical indexes, which start at -1, not from the
        // offsets. The bounded loops pass the same sum, so equal writes lead to equal sums.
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
    // The distance between neighbouring columns is the number of rows, n0, where the row-major
    // loops use n1.
    const std::ptrdiff_t height = a.extents.n0;
    Sum sum{};
    // With j outside, the inner loop moves one element at a time; swapping the loops would make it
    // jump a whole column at each step.
    for (int j = first1; j < last1; ++j) {
      for (int i = first0; i < last0; ++i) {
        // In a 5 x 7 array (0, 2) is now at (3 * 5) + 1 = 16, where the row-major loops find it at
        // 10.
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
        // The value is i + j as in writeRows, so an index pair gets the same value in both
        // layouts, though at another offset.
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
    // For extents 5 x 7 this visits i from 0 to 2 and j from 0 to 4. An extent of 2 or less leaves
    // nothing to visit, and the sum stays at its starting value.
    for (int i = first0 + 1; i < last0 - 1; ++i) {
      for (int j = first1 + 1; j < last1 - 1; ++j) {
        // The offset is still taken from the corner of the whole array, with its full width. In a
        // 5 x 7 array row 0 of the block covers offsets 8 to 12 and row 1 starts at 15, so the two
        // edge elements between them are skipped.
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
    // The outermost rows and columns are never written here and keep the zeros from make2, which
    // sumBlock does not read either.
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
    // The braces widen n1 first, so the product is computed in ptrdiff_t and not in int.
    const std::ptrdiff_t plane = std::ptrdiff_t{a.extents.n1} * a.extents.n2;
    const std::ptrdiff_t width = a.extents.n2;
    Sum sum{};
    for (int i = first0; i < last0; ++i) {
      for (int j = first1; j < last1; ++j) {
        for (int k = first2; k < last2; ++k) {
          // With extents 5, 7 and 3 a plane is 21 and a width 3, so (1, 2, 0) is at (2 * 21) + (3
          // * 3) + 1 = 52.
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
          // The loops run in storage order, so the stores go through the buffer from front to back
          // without a gap.
          store(p[((i - first0) * plane) + ((j - first1) * width) + (k - first2)], i + j + k, value);
        }
      }
    }
  }
};

// This library: the loops a user writes, over each dimension's own indexes.
template <class T>
struct BoundedNestedLoops {
  using Rows = BasicBoundedMdArray<T, 2, RowMajor>;
  using Columns = BasicBoundedMdArray<T, 2, ColumnMajor>;
  using Rows3 = BasicBoundedMdArray<T, 3, RowMajor>;
  using Sum = typename Element<T>::Sum;

  // A is Rows or Columns. The ranges are given as i and then j for both, and the storage order
  // comes from the type alone.
  template <class A>
  static void* make2(const Extents& e) {
    // The upper bounds are exclusive, so the array has e.n0 by e.n1 elements starting at (-1, -1),
    // the same indexes as the raw loops visit.
    return new A({lowerBound, lowerBound + e.n0}, {lowerBound, lowerBound + e.n1});
  }
  static void* make3(const Extents& e) {
    return new Rows3({lowerBound, lowerBound + e.n0}, {lowerBound, lowerBound + e.n1}, {lowerBound, lowerBound + e.n2});
  }
  // A must be the type that make2 or make3 allocated under this handle; deleting it as another
  // type is undefined behaviour.
  template <class A>
  static void destroy(void* array) {
    delete static_cast<A*>(array);
  }

  [[gnu::noinline]] static Sum sumRows(const Rows& a) {
    Sum sum{};
    // The bounds come from the array itself, so the loop follows whatever ranges make2 gave it and
    // does not repeat lowerBound.
    for (const int i : a.indexes(0)) {
      for (const int j : a.indexes(1)) {
        add(sum, a(i, j));
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeRows(Rows& a, int value) {
    for (const int i : a.indexes(0)) {
      for (const int j : a.indexes(1)) {
        store(a(i, j), i + j, value);
      }
    }
  }
  [[gnu::noinline]] static Sum sumColumns(const Columns& a) {
    Sum sum{};
    // Dimension 1 is outer to suit the column-major storage, though the element is still written
    // a(i, j) in index order.
    for (const int j : a.indexes(1)) {
      for (const int i : a.indexes(0)) {
        add(sum, a(i, j));
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeColumns(Columns& a, int value) {
    for (const int j : a.indexes(1)) {
      for (const int i : a.indexes(0)) {
        store(a(i, j), i + j, value);
      }
    }
  }
  [[gnu::noinline]] static Sum sumBlock(const Rows& a) {
    // The block leaves out one index at each edge, the same elements as the raw sumBlock: 15 of 35
    // for extents 5 x 7.
    const auto b = a.block({a.lower(0) + 1, a.upper(0) - 1}, {a.lower(1) + 1, a.upper(1) - 1});
    Sum sum{};
    for (const int i : b.indexes(0)) {
      for (const int j : b.indexes(1)) {
        add(sum, b(i, j));
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeBlock(Rows& a, int value) {
    const auto b = a.block({a.lower(0) + 1, a.upper(0) - 1}, {a.lower(1) + 1, a.upper(1) - 1});
    for (const int i : b.indexes(0)) {
      for (const int j : b.indexes(1)) {
        // The indexes of b are those of a and do not restart at zero, so i + j matches what the
        // raw writeBlock stores in the same element.
        store(b(i, j), i + j, value);
      }
    }
  }
  [[gnu::noinline]] static Sum sumRows3(const Rows3& a) {
    Sum sum{};
    // i, j, k from outer to inner is the storage order of a row-major array; any other nesting
    // would jump through memory.
    for (const int i : a.indexes(0)) {
      for (const int j : a.indexes(1)) {
        for (const int k : a.indexes(2)) {
          add(sum, a(i, j, k));
        }
      }
    }
    return sum;
  }
  [[gnu::noinline]] static void writeRows3(Rows3& a, int value) {
    for (const int i : a.indexes(0)) {
      for (const int j : a.indexes(1)) {
        for (const int k : a.indexes(2)) {
          store(a(i, j, k), i + j + k, value);
        }
      }
    }
  }

  // These overloads recover the typed array from a handle. The table's lambdas call them because
  // the loops here take the array itself, not a void pointer.
  template <class A>
  static const A& of(const void* handle) {
    return *static_cast<const A*>(handle);
  }
  template <class A>
  static A& of(void* handle) {
    return *static_cast<A*>(handle);
  }
};

// Pairs each loop over the raw buffer with the same loop over the library's array, the raw row
// first as the one to measure against. Both rows of a pair have the same loop name and visit the
// same indexes in the same order.
template <class T>
const NestedPath<T>* allNestedPaths() {
  using R = RawNestedLoops<T>;
  using B = BoundedNestedLoops<T>;
  using Rows = typename B::Rows;
  using Columns = typename B::Columns;
  using Rows3 = typename B::Rows3;
  // Within a row the four functions must agree on the type behind the handle: an array from
  // make2<Columns> may go only to the functions for Columns. The compiler cannot check this
  // through void pointers.
  static const NestedPath<T> paths[] = {
      {"rows", "raw", &R::make2, &R::destroy, &R::sumRows, &R::writeRows},
      {"rows", "a(i,j)", &B::template make2<Rows>, &B::template destroy<Rows>,
       [](const void* h) { return B::sumRows(B::template of<Rows>(h)); },
       [](void* h, int v) { B::writeRows(B::template of<Rows>(h), v); }},
      {"columns", "raw", &R::make2, &R::destroy, &R::sumColumns, &R::writeColumns},
      {"columns", "a(i,j)", &B::template make2<Columns>, &B::template destroy<Columns>,
       [](const void* h) { return B::sumColumns(B::template of<Columns>(h)); },
       [](void* h, int v) { B::writeColumns(B::template of<Columns>(h), v); }},
      {"block", "raw", &R::make2, &R::destroy, &R::sumBlock, &R::writeBlock},
      {"block", "a(i,j)", &B::template make2<Rows>, &B::template destroy<Rows>,
       [](const void* h) { return B::sumBlock(B::template of<Rows>(h)); },
       [](void* h, int v) { B::writeBlock(B::template of<Rows>(h), v); }},
      {"rows3", "raw", &R::make3, &R::destroy, &R::sumRows3, &R::writeRows3},
      {"rows3", "a(i,j)", &B::make3, &B::template destroy<Rows3>,
       [](const void* h) { return B::sumRows3(B::template of<Rows3>(h)); },
       [](void* h, int v) { B::writeRows3(B::template of<Rows3>(h), v); }},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  // The caller gets no count and has to stop at the row whose name is null.
  return &paths[0];
}

// The stencil's grids, as each path holds them.
template <class Grid>
struct Grids {
  // Read but not written by a step. The grids are not swapped afterwards, so repeated steps do the
  // same work on the same numbers.
  Grid u;
  // A step writes only the interior; the ghost ring keeps the value it was made with.
  Grid next;
};

// The limit: one row-major buffer per grid, (m + 2) wide, the offsets of the
// neighbours written out by hand.
struct RawStencilGrid {
  std::unique_ptr<double[]> elements;
  // The interior's size, without the ghost ring: the buffer holds n + 2 rows of m + 2 elements.
  int n;
  int m;
};

template <class Grid>
struct RawStencilLoops {
  using Both = Grids<Grid>;
  static void* make(int n, int m) {
    // The 2 is for the ghost ring, one row or column on each side: n = 7 and m = 13 give 9 * 15 =
    // 135 elements.
    const std::size_t count = static_cast<std::size_t>(n + 2) * static_cast<std::size_t>(m + 2);
    // Both buffers start at zero. For next this matters, since its ring is never written but is
    // copied out by result; leaving it uninitialised would make comparisons of whole grids
    // meaningless.
    auto* grids = new Both{{std::make_unique<double[]>(count), n, m}, {std::make_unique<double[]>(count), n, m}};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < m + 1; ++j) {
        // Adding 1 before the cast keeps the operands from being negative: (-1, -1) becomes offset
        // 0.
        grids->u.elements[(static_cast<std::size_t>(i + 1) * static_cast<std::size_t>(m + 2)) +
                          static_cast<std::size_t>(j + 1)] = initial(i, j);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    const Grid& next = static_cast<const Both*>(grids)->next;
    // Counts the ring as well, so out must have room for (n + 2) * (m + 2) values.
    const std::size_t count = static_cast<std::size_t>(next.n + 2) * static_cast<std::size_t>(next.m + 2);
    for (std::size_t k = 0; k < count; ++k) {
      out[k] = next.elements[k];
    }
  }
  [[gnu::noinline]] static void step(const Grid& uGrid, Grid& nextGrid, double r) {
    // Elements, sizes and width are held in locals, so the inner loop does not go back to the grid
    // structs.
    const double* const u = uGrid.elements.get();
    double* const next = nextGrid.elements.get();
    const int n = uGrid.n;
    const int m = uGrid.m;
    const std::ptrdiff_t width = m + 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) {
        // With m = 13 the width is 15 and (0, 0) is at offset 16; its neighbours are at 1 and 31
        // in the rows above and below, and at 15 and 17 beside it.
        const std::ptrdiff_t at = ((i + 1) * width) + (j + 1);
        // Floating-point addition is not associative, so the order of the neighbours (above,
        // below, left, right) is part of the result. The other paths keep the same order; changing
        // it in one could alter the last bits.
        next[at] = u[at] + (r * (u[at - width] + u[at + width] + u[at - 1] + u[at + 1] - (4.0 * u[at])));
      }
    }
  }
};

// This library: a grid over [-1, n + 1) x [-1, m + 1), in the two forms.
using BoundedGrid = BasicBoundedMdArray<double, 2>;

// One pair of grids serves two ways of stepping, plain and shifted, which share make, destroy and
// result and differ only in how they reach the neighbours.
template <class Grid>
struct BoundedStencilLoops {
  using Both = Grids<Grid>;
  static void* make(int n, int m) {
    // The ranges include the ghost ring, so index -1 and index n are valid and the interior starts
    // at (0, 0).
    auto* grids = new Both{Grid({-1, n + 1}, {-1, m + 1}), Grid({-1, n + 1}, {-1, m + 1})};
    for (const int i : grids->u.indexes(0)) {
      for (const int j : grids->u.indexes(1)) {
        grids->u(i, j) = initial(i, j);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    const Grid& next = static_cast<const Both*>(grids)->next;
    // Iterating over the array yields its elements in sequence, ring included, so nothing has to
    // be computed for the place in out.
    for (const double x : next) {
      *out++ = x;
    }
  }
  // Every neighbour reached by its own index, each checked.
  [[gnu::noinline]] static void plain(const Grid& u, Grid& next, double r) {
    // Takes the ring off again: for n = 7 the grid's rows are [-1, 8) and these are [0, 7).
    const IndexRange rows{u.lower(0) + 1, u.upper(0) - 1};
    const IndexRange columns{u.lower(1) + 1, u.upper(1) - 1};
    for (const int i : rows.indexes()) {
      for (const int j : columns.indexes()) {
        // At i = 0 the index i - 1 is -1, and at the last row i + 1 is n. Both lie in the ring,
        // which is why the loops can treat border cells like the others.
        next(i, j) = u(i, j) + (r * (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) + u(i, j + 1) - (4.0 * u(i, j))));
      }
    }
  }
  // The neighbours as views over the interior's ranges, checked once each.
  [[gnu::noinline]] static void shifted(const Grid& u, Grid& next, double r) {
    // c keeps the indexes of u, so c(i, j) is u(i, j) for the interior.
    const auto c = u.block({u.lower(0) + 1, u.upper(0) - 1}, {u.lower(1) + 1, u.upper(1) - 1});
    // Each shifted view has the ranges of c but looks at displaced elements: north(i, j) is u(i -
    // 1, j), so at i = 0 it reads the ring's row -1.
    const auto north = u.shifted(c, -1, 0);
    const auto south = u.shifted(c, 1, 0);
    const auto west = u.shifted(c, 0, -1);
    const auto east = u.shifted(c, 0, 1);
    // A shift of zero over next gives the interior of the output under the same indexes as c, so
    // one pair (i, j) serves all the views.
    const auto out = next.shifted(c, 0, 0);
    for (const int i : c.indexes(0)) {
      for (const int j : c.indexes(1)) {
        // The same sum in the same order as in plain, with the displacement moved from the indexes
        // into the views.
        out(i, j) = c(i, j) + (r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - (4.0 * c(i, j))));
      }
    }
  }
};

// A flat std::vector per grid with hand-written offsets, unchecked ([]) or
// through at(), which checks the flat offset only: a bad index in one
// dimension that lands inside the buffer goes unnoticed.
struct VectorGrid {
  std::vector<double> elements;
  // As in the raw grid, n and m leave out the ring, while the vector holds it.
  int n;
  int m;
};

// The flag changes only how at reaches an element, so the checked and the unchecked path share
// their layout, loops and arithmetic.
template <bool checked>
struct VectorStencilLoops {
  using Both = Grids<VectorGrid>;
  static void* make(int n, int m) {
    const std::size_t count = static_cast<std::size_t>(n + 2) * static_cast<std::size_t>(m + 2);
    // The parentheses matter: they ask for count zeros, where braces would be read as a list of
    // elements.
    auto* grids = new Both{{std::vector<double>(count), n, m}, {std::vector<double>(count), n, m}};
    for (int i = -1; i < n + 1; ++i) {
      for (int j = -1; j < m + 1; ++j) {
        grids->u.elements[(static_cast<std::size_t>(i + 1) * static_cast<std::size_t>(m + 2)) +
                          static_cast<std::size_t>(j + 1)] = initial(i, j);
      }
    }
    return grids;
  }
  static void destroy(void* grids) { delete static_cast<Both*>(grids); }
  static void result(const void* grids, double* out) {
    for (const double x : static_cast<const Both*>(grids)->next.elements) {
      *out++ = x;
    }
  }
  // decltype(auto) passes on the reference that the vector returns, so at(next, ...) can stand on
  // the left of an assignment; plain auto would return a copy. A const vector gives a const
  // reference.
  static decltype(auto) at(auto& v, int i, int j, int width) {
    // NOLINTNEXTLINE(bugprone-misplaced-widening-cast): an int offset, as hand-written code computes it
    const auto offset = static_cast<std::size_t>(((i + 1) * width) + (j + 1));
    // Decided at compile time, so the unchecked path has no branch left in its loop.
    if constexpr (checked) {
      // Throws std::out_of_range past the end of the buffer. With a width of 15, (0, 14) has
      // offset 30, which is also that of (1, -1), so it passes.
      return v.at(offset);
    } else {
      return v[offset];
    }
  }
  [[gnu::noinline]] static void step(const VectorGrid& uGrid, VectorGrid& nextGrid, double r) {
    const std::vector<double>& u = uGrid.elements;
    std::vector<double>& next = nextGrid.elements;
    const int n = uGrid.n;
    const int m = uGrid.m;
    // The width of a row including both ring columns; passing m instead would misplace every row
    // after the first.
    const int w = m + 2;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < m; ++j) {
        // Each of the seven accesses computes its whole offset from i and j, where the raw loop
        // computes one and adds to it.
        at(next, i, j, w) = at(u, i, j, w) + (r * (at(u, i - 1, j, w) + at(u, i + 1, j, w) + at(u, i, j - 1, w) +
                                                   at(u, i, j + 1, w) - (4.0 * at(u, i, j, w))));
      }
    }
  }
};

template <class L>
void stepOf(void* grids, double r) {
  // L::Both must be the type that L::make allocated, so a table row has to take make and stepOf
  // from the same L.
  auto& both = *static_cast<typename L::Both*>(grids);
  L::step(both.u, both.next, r);
}

}  // namespace

template <class T>
const NestedPath<T>* nestedPaths() {
  return allNestedPaths<T>();
}
// The template's body is in this source file, so the instantiations for other units have to be
// made here, one for each element type; T follows from the return type.
template const NestedPath<int>* nestedPaths();
template const NestedPath<double>* nestedPaths();

const StencilPath* standardStencilPaths() {
  using Raw = RawStencilLoops<RawStencilGrid>;
  using Bounded = BoundedStencilLoops<BoundedGrid>;
  using Unchecked = VectorStencilLoops<false>;
  using Checked = VectorStencilLoops<true>;
  // A row of null pointers ends the table. The raw path stands first, as the one the others are
  // compared with.
  static const StencilPath paths[] = {
      {"raw", &Raw::make, &Raw::destroy, &stepOf<Raw>, &Raw::result},
      {"shifted", &Bounded::make, &Bounded::destroy,
       [](void* g, double r) {
         // The bounded loops have two steps under their own names instead of one called step, so
         // stepOf does not fit and a lambda unpacks the grids.
         auto& both = *static_cast<Bounded::Both*>(g);
         Bounded::shifted(both.u, both.next, r);
       },
       &Bounded::result},
      {"plain", &Bounded::make, &Bounded::destroy,
       [](void* g, double r) {
         auto& both = *static_cast<Bounded::Both*>(g);
         Bounded::plain(both.u, both.next, r);
       },
       &Bounded::result},
      {"vector[]", &Unchecked::make, &Unchecked::destroy, &stepOf<Unchecked>, &Unchecked::result},
      {"vector.at", &Checked::make, &Checked::destroy, &stepOf<Checked>, &Checked::result},
      {nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  // The table has static storage, so callers may keep the pointer and must not free it.
  return &paths[0];
}

}  // namespace bench::md
