// Index tuples of the arrays under test, shared by the table-driven tests.
#ifndef BOUNDED_ARRAY_TESTS_EVERY_INDEX_HPP_
#define BOUNDED_ARRAY_TESTS_EVERY_INDEX_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <std::size_t Rank>
using Indexes = std::array<std::int64_t, Rank>;

// Every index tuple of `a`, in index order (the last index fastest).
template <class A>
std::vector<Indexes<A::rank()>> everyIndex(const A& a) {
  std::vector<Indexes<A::rank()>> all;
  if (a.empty()) {
    return all;
  }
  Indexes<A::rank()> at{};
  for (std::size_t d = 0; d < A::rank(); ++d) {
    at[d] = a.lower(d);
  }
  for (;;) {
    all.push_back(at);
    std::size_t d = A::rank();
    while (d > 0) {
      --d;
      if (++at[d] < a.upper(d)) {
        break;
      }
      at[d] = a.lower(d);
      if (d == 0) {
        return all;
      }
    }
  }
}

#endif  // BOUNDED_ARRAY_TESTS_EVERY_INDEX_HPP_
