// This library's arrays of any rank: the nested loops over each
// dimension's own indexes.
#include <bounded_array>

#include "loops.hpp"
#include "md_path.hpp"

namespace bench::md {
namespace {

using bounded_array::BasicBoundedMdArray;
using bounded_array::ColumnMajor;
using bounded_array::RowMajor;

// This library: the loops a user writes, over each dimension's own indexes.
template <class T>
struct BoundedNestedLoops {
  using Rows = BasicBoundedMdArray<T, 2, RowMajor>;
  using Columns = BasicBoundedMdArray<T, 2, ColumnMajor>;
  using Rows3 = BasicBoundedMdArray<T, 3, RowMajor>;
  using Sum = typename Element<T>::Sum;

  // A must be the same type in make2, destroy and of within one row of the table, since the void
  // pointer carries no type.
  template <class A>
  static void* make2(const Extents& e) {
    // Half-open ranges: an extent of 5 gives the indexes -1 to 3.
    return new A({lowerBound, lowerBound + e.n0}, {lowerBound, lowerBound + e.n1});
  }
  static void* make3(const Extents& e) {
    return new Rows3({lowerBound, lowerBound + e.n0}, {lowerBound, lowerBound + e.n1}, {lowerBound, lowerBound + e.n2});
  }
  template <class A>
  static void destroy(void* array) {
    delete static_cast<A*>(array);
  }

  // noinline keeps the loop a function of its own instead of melting into the table's lambda.
  [[gnu::noinline]] static Sum sumRows(const Rows& a) {
    Sum sum{};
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
        // The value depends on the logical indexes, so the first element is stored with -1 + -1 =
        // -2, as on the raw path.
        store(a(i, j), i + j, value);
      }
    }
  }
  [[gnu::noinline]] static Sum sumColumns(const Columns& a) {
    Sum sum{};
    // j is outer here, so that the inner loop walks along a column, which is contiguous in this
    // storage order.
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
    // For extents 5 x 7 the array covers [-1, 4) x [-1, 6) and the block [0, 3) x [0, 5), 15 of
    // the 35 elements.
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
    // b is const, yet its elements can be written: it is a view onto a, and the writes land in a.
    const auto b = a.block({a.lower(0) + 1, a.upper(0) - 1}, {a.lower(1) + 1, a.upper(1) - 1});
    for (const int i : b.indexes(0)) {
      for (const int j : b.indexes(1)) {
        store(b(i, j), i + j, value);
      }
    }
  }
  [[gnu::noinline]] static Sum sumRows3(const Rows3& a) {
    Sum sum{};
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
          // All three indexes enter the value, so (-1, -1, -1) is stored with -3.
          store(a(i, j, k), i + j + k, value);
        }
      }
    }
  }

  // Turns the handle back into the array that make2 or make3 allocated; the const overload serves
  // the sums, the other the writes.
  template <class A>
  static const A& of(const void* handle) {
    return *static_cast<const A*>(handle);
  }
  template <class A>
  static A& of(void* handle) {
    return *static_cast<A*>(handle);
  }
};

}  // namespace

template <class T>
const NestedPath<T>* boundedNestedPaths() {
  using B = BoundedNestedLoops<T>;
  using Rows = typename B::Rows;
  using Columns = typename B::Columns;
  using Rows3 = typename B::Rows3;
  // The benchmark picks rows by comparing the loop name with the raw table's, so a name without an
  // equal there is silently left out. "rows3" also selects three-dimensional extents.
  static const NestedPath<T> paths[] = {
      {"rows", "a(i,j)", &B::template make2<Rows>, &B::template destroy<Rows>,
       [](const void* h) { return B::sumRows(B::template of<Rows>(h)); },
       [](void* h, int v) { B::writeRows(B::template of<Rows>(h), v); }},
      {"columns", "a(i,j)", &B::template make2<Columns>, &B::template destroy<Columns>,
       [](const void* h) { return B::sumColumns(B::template of<Columns>(h)); },
       [](void* h, int v) { B::writeColumns(B::template of<Columns>(h), v); }},
      {"block", "a(i,j)", &B::template make2<Rows>, &B::template destroy<Rows>,
       [](const void* h) { return B::sumBlock(B::template of<Rows>(h)); },
       [](void* h, int v) { B::writeBlock(B::template of<Rows>(h), v); }},
      {"rows3", "a(i,j)", &B::make3, &B::template destroy<Rows3>,
       [](const void* h) { return B::sumRows3(B::template of<Rows3>(h)); },
       [](void* h, int v) { B::writeRows3(B::template of<Rows3>(h), v); }},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  // The table is static, so the pointer stays valid after the return.
  return &paths[0];
}
// The template is defined in this source file, so each element type that other units use must be
// instantiated here; T is deduced from the return type.
template const NestedPath<int>* boundedNestedPaths();
template const NestedPath<double>* boundedNestedPaths();

}  // namespace bench::md
