// This library's 1-D array as the loops of loops.hpp reach it. Include it
// only from a path's own translation unit.
#ifndef BOUNDED_ARRAY_BENCHMARKS_BOUNDED_ADAPTER_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_BOUNDED_ADAPTER_HPP_

#include <bounded_array>

namespace bench {

// BasicBoundedArray reached through element(i) or through a[i], which must
// cost the same.
template <class T, bool subscript>
struct BoundedArrayAdapter {
  using Array = bounded_array::BasicBoundedArray<T>;
  using View = bounded_array::BasicBoundedSpan<T>;
  using ConstView = bounded_array::BasicBoundedSpan<const T>;
  static Array make(int lower, int upper) { return Array(lower, upper); }
  static int lower(const Array& a) { return a.lower(); }
  static int upper(const Array& a) { return a.upper(); }
  static T& at(Array& a, int index) { return reach(a, index); }
  static const T& at(const Array& a, int index) { return reach(a, index); }
  // Views by reference: GCC 12 loses the bounds of a view copied into an
  // inlined accessor, and keeps the check in the loop.
  static T& at(const View& v, int index) { return reach(v, index); }
  static const T& at(const ConstView& v, int index) { return reach(v, index); }

 private:
  template <class A>
  static auto& reach(A& a, int index) {
    if constexpr (subscript) {
      return a[index];
    } else {
      return a.element(index);
    }
  }
};

}  // namespace bench

#endif  // BOUNDED_ARRAY_BENCHMARKS_BOUNDED_ADAPTER_HPP_
