// The paths that need no special flags: the raw pointer (the limit),
// BasicBoundedArray::element and a[i], and std::vector with a hand-written
// offset.
#include <bounded_array>

#include <memory>
#include <stdexcept>
#include <vector>

#include "loops.hpp"

namespace bench {
namespace {

// The limit: a pointer and the bounds, copied into locals before each loop
// as hand-tuned code would, so nothing is reloaded or checked.
template <class T>
struct RawArray {
  // Holds upper - lower elements, freed with the struct; offset 0 belongs to index lower, which is
  // why the loops subtract lower.
  std::unique_ptr<T[]> elements;
  int lower;
  int upper;
};

template <class T>
struct RawLoops {
  using Array = RawArray<T>;
  using Sum = typename Element<T>::Sum;

  // Hands out an owning void*, to be released by destroy() of the same T so that the cast back
  // names the right type. The size is computed as int and then converted, so lower must not exceed
  // upper.
  static void* make(int lower, int upper) {
    return new Array{std::make_unique<T[]>(static_cast<std::size_t>(upper - lower)), lower, upper};
  }
  static void destroy(void* array) { delete static_cast<Array*>(array); }

  [[gnu::noinline]] static Sum sumOwnRange(const void* handle) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    Sum sum{};
    for (int i = lower; i < upper; ++i) {
      // With lower = -2 and upper = 6, i runs from -2 to 5 and the offset from 0 to 7.
      add(sum, p[i - lower]);
    }
    return sum;
  }
  [[gnu::noinline]] static void writeOwnRange(void* handle, int value) {
    auto& a = *static_cast<Array*>(handle);
    T* const p = a.elements.get();
    const int lower = a.lower;
    const int upper = a.upper;
    for (int i = lower; i < upper; ++i) {
      store(p[i - lower], i, value);
    }
  }
  [[gnu::noinline]] static Sum sumRangeFor(const void* handle) {
    const auto& a = *static_cast<const Array*>(handle);
    Sum sum{};
    // Runs over the elements in storage order without forming an index; the end is
    // lower-independent, being the start plus the element count.
    for (const T* p = a.elements.get(); p != a.elements.get() + (a.upper - a.lower); ++p) {
      add(sum, *p);
    }
    return sum;
  }
  [[gnu::noinline]] static Sum sumCallerRange(const void* handle, int first, int last) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    Sum sum{};
    for (int i = first; i < last; ++i) {
      add(sum, p[i - lower]);
    }
    return sum;
  }
  // Writes only [first, last), given in the array's own indexes. Nothing compares them with the
  // bounds, so the caller must keep them inside. store() gets the index i as well as the value,
  // not the offset.
  [[gnu::noinline]] static void writeCallerRange(void* handle, int first, int last, int value) {
    auto& a = *static_cast<Array*>(handle);
    T* const p = a.elements.get();
    const int lower = a.lower;
    for (int i = first; i < last; ++i) {
      store(p[i - lower], i, value);
    }
  }
  // The indexes may come in any order, and a repeated one is added again each time; each must lie
  // in [lower, upper). A count of 0 returns Sum{} without reading the list.
  [[gnu::noinline]] static Sum gather(const void* handle, const int* indexes, std::size_t count) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    Sum sum{};
    for (std::size_t k = 0; k < count; ++k) {
      add(sum, p[indexes[k] - lower]);
    }
    return sum;
  }
  [[gnu::noinline]] static void gatherCopy(const void* handle, const int* indexes, std::size_t count, T* out) {
    const auto& a = *static_cast<const Array*>(handle);
    const T* const p = a.elements.get();
    const int lower = a.lower;
    for (std::size_t k = 0; k < count; ++k) {
      out[k] = p[indexes[k] - lower];
    }
  }
  // Each call allocates, value-initialises and frees one array: the unique_ptr releases it on
  // return, so the pointer given to escape() is valid only until then.
  [[gnu::noinline]] static void construct(int lower, int upper) {
    const auto elements = std::make_unique<T[]>(static_cast<std::size_t>(upper - lower));
    escape(elements.get());
  }
};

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
  // A is deduced with its constness, so one body serves arrays and views alike, and auto& hands
  // back a reference to the element rather than a copy.
  template <class A>
  static auto& reach(A& a, int index) {
    // Decided at compile time: the branch not taken is discarded for each instantiation, so the
    // choice adds no test to the loops being measured.
    if constexpr (subscript) {
      return a[index];
    } else {
      return a.element(index);
    }
  }
};

// Takes an offset already counted from 0. A negative offset converts to a huge size_t, so at()
// throws std::out_of_range for it just as for one past the end. decltype(auto) keeps at()'s
// reference, so a caller can write through the result.
struct CheckedAt {
  template <class Vector>
  static decltype(auto) at(Vector& v, int offset) {
    return v.at(static_cast<std::size_t>(offset));
  }
};

}  // namespace

template <class T>
AccessPath<T> rawPointerPath() {
  AccessPath<T> p{};
  p.name = "raw";
  p.make = &RawLoops<T>::make;
  p.destroy = &RawLoops<T>::destroy;
  p.sumOwnRange = &RawLoops<T>::sumOwnRange;
  p.writeOwnRange = &RawLoops<T>::writeOwnRange;
  p.sumRangeFor = &RawLoops<T>::sumRangeFor;
  p.sumCallerRange = &RawLoops<T>::sumCallerRange;
  p.writeCallerRange = &RawLoops<T>::writeCallerRange;
  p.gather = &RawLoops<T>::gather;
  p.gatherCopy = &RawLoops<T>::gatherCopy;
  p.construct = &RawLoops<T>::construct;
  return p;
}

template <class T>
AccessPath<T> boundedArrayPath() {
  return Loops<BoundedArrayAdapter<T, false>>::path("element");
}

// The views' gathers take no subscript, and are measured once, with element.
template <class T>
AccessPath<T> boundedArraySubscriptPath() {
  AccessPath<T> p = Loops<BoundedArrayAdapter<T, true>>::path("a[i]");
  // Cleared after path() has filled the struct, so the other members stay as path() set them; this
  // one must not be called.
  p.gatherCopy = nullptr;
  return p;
}

// These definitions are templates in a .cpp, so each pair of path and element type that other
// translation units link against has to be listed here.
template AccessPath<int> rawPointerPath();
template AccessPath<double> rawPointerPath();
template AccessPath<Pair> rawPointerPath();
template AccessPath<int> boundedArrayPath();
template AccessPath<double> boundedArrayPath();
template AccessPath<Pair> boundedArrayPath();
template AccessPath<int> boundedArraySubscriptPath();
template AccessPath<double> boundedArraySubscriptPath();
template AccessPath<Pair> boundedArraySubscriptPath();

AccessPath<int> vectorOffsetPath() { return Loops<OffsetVectorAdapter<std::vector<int>, Subscript>>::path("vector[]"); }

// Differs from vectorOffsetPath() only in the accessor policy, CheckedAt for Subscript, so the two
// can be compared for the cost of at()'s check.
AccessPath<int> vectorAtPath() { return Loops<OffsetVectorAdapter<std::vector<int>, CheckedAt>>::path("vector.at"); }

}  // namespace bench
