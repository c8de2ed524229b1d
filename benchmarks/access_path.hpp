// One way of reaching the elements of an int array over [lower, upper),
// as a table of loops compiled in the path's own translation unit (with its
// own flags, even its own standard library), so that the caller cannot see
// into them. Only plain types cross this boundary.
#ifndef BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_

#include <cstddef>
#include <cstdint>

namespace bench {

struct AccessPath {
  const char* name;
  // An array over [lower, upper), zero-filled, behind an opaque handle.
  void* (*make)(int lower, int upper);
  void (*destroy)(void* array);
  // Loops over the array's own bounds, read back from the array each step.
  std::int64_t (*sumOwnRange)(const void* array);
  void (*writeOwnRange)(void* array, int value);
  // Range-for over the elements and over the index view; null where the
  // array has no such thing.
  std::int64_t (*sumRangeFor)(const void* array);
  std::int64_t (*sumIndexView)(const void* array);
  // Loops over [first, last) held by the caller: every index is checked.
  std::int64_t (*sumCallerRange)(const void* array, int first, int last);
  void (*writeCallerRange)(void* array, int first, int last, int value);
  // Sum of the elements at indexes[0 .. count).
  std::int64_t (*gather)(const void* array, const int* indexes, std::size_t count);
  // Makes and drops a zero-filled array over [lower, upper).
  void (*construct)(int lower, int upper);
};

AccessPath rawPointerPath();
AccessPath boundedArrayPath();
AccessPath boundedArraySubscriptPath();
AccessPath vectorOffsetPath();
AccessPath vectorAtPath();
AccessPath glibcxxAssertionsPath();
AccessPath libcxxHardenedPath();
AccessPath boostMultiArrayPath();
AccessPath gslAtPath();

}  // namespace bench

#endif  // BOUNDED_ARRAY_BENCHMARKS_ACCESS_PATH_HPP_
