// One way of reaching the elements of an array over [lower, upper), as a
// table of loops compiled in the path's own translation unit (with its own
// flags, even its own standard library), so that the caller cannot see into
// them. Only plain types cross this boundary.
#ifndef BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_

#include <cstddef>
#include <cstdint>

namespace bench {

// A 16-byte element of two fields, read and written field by field.
struct Pair {
  std::int64_t first;
  std::int64_t second;
};

// What a loop over elements of type T adds up, and the type's name in the
// results.
template <class T>
struct Element;
template <>
struct Element<int> {
  using Sum = std::int64_t;
  static constexpr const char* name = "int";
};
template <>
struct Element<double> {
  using Sum = double;
  static constexpr const char* name = "double";
};
template <>
struct Element<Pair> {
  using Sum = std::int64_t;
  static constexpr const char* name = "pair";
};

template <class T>
struct AccessPath {
  using Sum = typename Element<T>::Sum;

  const char* name;
  // An array over [lower, upper), value-initialised, behind an opaque handle.
  void* (*make)(int lower, int upper);
  void (*destroy)(void* array);
  // Loops over the array's own bounds, read back from the array each step.
  Sum (*sumOwnRange)(const void* array);
  void (*writeOwnRange)(void* array, int value);
  // Range-for over the elements and over the index view; null where the
  // array has no such thing.
  Sum (*sumRangeFor)(const void* array);
  Sum (*sumIndexView)(const void* array);
  // Loops over [first, last) held by the caller: every index is checked.
  Sum (*sumCallerRange)(const void* array, int first, int last);
  void (*writeCallerRange)(void* array, int first, int last, int value);
  // Sum of the elements at indexes[0 .. count), and their copy to out.
  Sum (*gather)(const void* array, const int* indexes, std::size_t count);
  void (*gatherCopy)(const void* array, const int* indexes, std::size_t count, T* out);
  // Makes and drops a value-initialised array over [lower, upper).
  void (*construct)(int lower, int upper);
  // This library's views, null for every other path: the caller's range
  // [first, last) as a section; a view passed by value and looped over its
  // own range.
  Sum (*sumSection)(const void* array, int first, int last);
  void (*writeSection)(void* array, int first, int last, int value);
  Sum (*sumView)(const void* array);
  void (*writeView)(void* array, int value);
};

template <class T>
AccessPath<T> rawPointerPath();
template <class T>
AccessPath<T> boundedArrayPath();
template <class T>
AccessPath<T> boundedArraySubscriptPath();
AccessPath<int> vectorOffsetPath();
AccessPath<int> vectorAtPath();
AccessPath<int> glibcxxAssertionsPath();
AccessPath<int> libcxxHardenedPath();
AccessPath<int> boostMultiArrayPath();
AccessPath<int> gslAtPath();

}  // namespace bench

#endif  // BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_
