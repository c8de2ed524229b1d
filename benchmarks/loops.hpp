// The loops every access path runs, written once over an adapter:
//
//   struct Adapter {
//     using Array = ...;   // of elements of type Array::value_type
//     static Array make(int lower, int upper);
//     static int lower(const Array&);
//     static int upper(const Array&);
//     static T& at(Array&, int index);
//     static const T& at(const Array&, int index);
//     // Optional: the form the loops index instead of the array, with
//     // lower, upper and at of its own (see OffsetVectorAdapter).
//     static Local local(Array&);  static ConstLocal local(const Array&);
//     // This library's only: its views, reached the same way.
//     using View = ...;
//     using ConstView = ...;
//     static T& at(const View&, int index);
//     static const T& at(const ConstView&, int index);
//   };
//
// Include it only from a path's own translation unit.
#ifndef BOUNDED_ARRAY_BENCHMARKS_LOOPS_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_LOOPS_HPP_

#include <cstddef>
#include <cstdint>
#include <span>

#include "access_path.hpp"

namespace bench {

// Keeps the compiler from dropping work whose result nobody reads.
template <class T>
inline void escape(const T* pointer) {
  asm volatile("" : : "r"(pointer) : "memory");
}

// What a loop does with one element: adds it to the sum, or stores a value
// made from its index (field by field for a pair).
inline void add(std::int64_t& sum, int element) { sum += element; }
inline void add(double& sum, double element) { sum += element; }
inline void add(std::int64_t& sum, const Pair& element) { sum += element.first + element.second; }
inline void store(int& element, int index, int value) { element = index + value; }
inline void store(double& element, int index, int value) { element = static_cast<double>(index + value); }
inline void store(Pair& element, int index, int value) {
  element.first = std::int64_t{index} + value;
  element.second = std::int64_t{index} - value;
}

template <class P>
struct Loops {
  using Array = typename P::Array;
  using T = typename Array::value_type;
  using Sum = typename Element<T>::Sum;

  static void* make(int lower, int upper) { return new Array(P::make(lower, upper)); }
  static void destroy(void* array) { delete static_cast<Array*>(array); }

  // The loops take the array by reference, as callers hold it; the table
  // below reaches them through the opaque handle.
  [[gnu::noinline]] static Sum sumOwnRange(const Array& a) {
    const auto& h = reach(a);
    Sum sum{};
    for (int i = P::lower(h); i < P::upper(h); ++i) {
      add(sum, P::at(h, i));
    }
    return sum;
  }

  [[gnu::noinline]] static void writeOwnRange(Array& a, int value) {
    auto&& h = reach(a);
    for (int i = P::lower(h); i < P::upper(h); ++i) {
      store(P::at(h, i), i, value);
    }
  }

  [[gnu::noinline]] static Sum sumRangeFor(const Array& a) {
    Sum sum{};
    for (const T& element : a) {
      add(sum, element);
    }
    return sum;
  }

  [[gnu::noinline]] static Sum sumIndexView(const Array& a) {
    Sum sum{};
    for (const int i : a.indexes()) {
      add(sum, P::at(a, i));
    }
    return sum;
  }

  [[gnu::noinline]] static Sum sumCallerRange(const Array& a, int first, int last) {
    const auto& h = reach(a);
    Sum sum{};
    for (int i = first; i < last; ++i) {
      add(sum, P::at(h, i));
    }
    return sum;
  }

  [[gnu::noinline]] static void writeCallerRange(Array& a, int first, int last, int value) {
    auto&& h = reach(a);
    for (int i = first; i < last; ++i) {
      store(P::at(h, i), i, value);
    }
  }

  [[gnu::noinline]] static Sum gather(const Array& a, const int* indexes, std::size_t count) {
    const auto& h = reach(a);
    Sum sum{};
    for (std::size_t k = 0; k < count; ++k) {
      add(sum, P::at(h, indexes[k]));
    }
    return sum;
  }

  // Copies the elements at indexes[0 .. count) to out: the array's own
  // gather() where it has one.
  [[gnu::noinline]] static void gatherCopy(const Array& a, const int* indexes, std::size_t count, T* out) {
    if constexpr (requires { a.gather(std::span<const int>(indexes, count), out); }) {
      a.gather(std::span<const int>(indexes, count), out);
    } else {
      const auto& h = reach(a);
      for (std::size_t k = 0; k < count; ++k) {
        out[k] = P::at(h, indexes[k]);
      }
    }
  }

  // The caller's range as a section: checked once, where it is made, and
  // then over the section's own indexes.
  [[gnu::noinline]] static Sum sumSection(const Array& a, int first, int last) {
    Sum sum{};
    const auto s = a.section(first, last);
    for (const int i : s.indexes()) {
      add(sum, P::at(s, i));
    }
    return sum;
  }

  [[gnu::noinline]] static void writeSection(Array& a, int first, int last, int value) {
    const auto s = a.section(first, last);
    for (const int i : s.indexes()) {
      store(P::at(s, i), i, value);
    }
  }

  // A view passed by value, as a function that takes one is called.
  template <class V = P>
  [[gnu::noinline]] static Sum sumView(typename V::ConstView v) {
    Sum sum{};
    for (const int i : v.indexes()) {
      add(sum, P::at(v, i));
    }
    return sum;
  }

  template <class V = P>
  [[gnu::noinline]] static void writeView(typename V::View v, int value) {
    for (const int i : v.indexes()) {
      store(P::at(v, i), i, value);
    }
  }

  [[gnu::noinline]] static void construct(int lower, int upper) {
    const Array a = P::make(lower, upper);
    escape(&P::at(a, lower));
  }

  // The table for this path; range-for and the index view only where the
  // array offers them.
  static AccessPath<T> path(const char* name) {
    AccessPath<T> p{};
    p.name = name;
    p.make = &make;
    p.destroy = &destroy;
    p.sumOwnRange = [](const void* h) { return sumOwnRange(array(h)); };
    p.writeOwnRange = [](void* h, int value) { writeOwnRange(array(h), value); };
    if constexpr (requires(const Array& a) { a.begin(); }) {
      p.sumRangeFor = [](const void* h) { return sumRangeFor(array(h)); };
    }
    if constexpr (requires(const Array& a) { a.indexes(); }) {
      p.sumIndexView = [](const void* h) { return sumIndexView(array(h)); };
    }
    p.sumCallerRange = [](const void* h, int first, int last) { return sumCallerRange(array(h), first, last); };
    p.writeCallerRange = [](void* h, int first, int last, int value) {
      writeCallerRange(array(h), first, last, value);
    };
    p.gather = [](const void* h, const int* indexes, std::size_t count) { return gather(array(h), indexes, count); };
    p.gatherCopy = [](const void* h, const int* indexes, std::size_t count, T* out) {
      gatherCopy(array(h), indexes, count, out);
    };
    p.construct = &construct;
    if constexpr (requires(Array& a) { a.section(0, 0); }) {
      p.sumSection = [](const void* h, int first, int last) { return sumSection(array(h), first, last); };
      p.writeSection = [](void* h, int first, int last, int value) { writeSection(array(h), first, last, value); };
    }
    if constexpr (requires { typename P::View; }) {
      p.sumView = [](const void* h) { return sumView(array(h)); };
      p.writeView = [](void* h, int value) { writeView(array(h), value); };
    }
    return p;
  }

 private:
  // What the loops index: the array, or the adapter's local form of it
  // (P::local), which holds what a function of its users would hold in
  // locals and parameters.
  template <class A>
  static decltype(auto) reach(A& a) {
    if constexpr (requires { P::local(a); }) {
      return P::local(a);
    } else {
      return (a);
    }
  }

  static const Array& array(const void* handle) { return *static_cast<const Array*>(handle); }
  static Array& array(void* handle) { return *static_cast<Array*>(handle); }
};

// The offset array most code writes by hand: a vector and its lower bound.
template <class Vector>
struct OffsetVector {
  Vector elements;
  int lowerBound;
  using value_type = typename Vector::value_type;
  [[nodiscard]] auto begin() const { return elements.begin(); }
  [[nodiscard]] auto end() const { return elements.end(); }
};

// Adapters for a vector reached through `Access::at(vector, offset)`. The
// loops index it as its users' functions do, which take the vector by
// reference and its lower bound by value: the bound is a local that the
// loop's own stores cannot change, not a field of the struct to read again.
template <class Vector, class Access>
struct OffsetVectorAdapter {
  using Array = OffsetVector<Vector>;
  template <class V>
  struct Local {
    V* elements;
    int lowerBound;
  };
  static Array make(int lower, int upper) { return {Vector(static_cast<std::size_t>(upper - lower)), lower}; }
  static Local<Vector> local(Array& a) { return {&a.elements, a.lowerBound}; }
  static Local<const Vector> local(const Array& a) { return {&a.elements, a.lowerBound}; }
  template <class V>
  static int lower(const Local<V>& h) {
    return h.lowerBound;
  }
  template <class V>
  static int upper(const Local<V>& h) {
    return h.lowerBound + static_cast<int>(h.elements->size());
  }
  template <class V>
  static decltype(auto) at(const Local<V>& h, int index) {
    return Access::at(*h.elements, index - h.lowerBound);
  }
  static const int& at(const Array& a, int index) { return at(local(a), index); }
};

// operator[] with whatever checks the translation unit's library enables.
struct Subscript {
  template <class Vector>
  static decltype(auto) at(Vector& v, int offset) {
    return v[static_cast<std::size_t>(offset)];
  }
};

}  // namespace bench

#endif  // BOUNDED_ARRAY_BENCHMARKS_LOOPS_HPP_
