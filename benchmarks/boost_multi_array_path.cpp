// boost::multi_array<int, 1> with index base `lower`, its range checks on:
// compiled without NDEBUG, since Boost checks through assert.
#include <boost/multi_array.hpp>

#include "loops.hpp"

namespace bench {
namespace {

struct MultiArrayAdapter {
  using Array = boost::multi_array<int, 1>;
  static Array make(int lower, int upper) {
    return Array(boost::extents[boost::multi_array_types::extent_range(lower, upper)]);
  }
  static int lower(const Array& a) { return static_cast<int>(a.index_bases()[0]); }
  static int upper(const Array& a) { return static_cast<int>(a.index_bases()[0] + static_cast<long>(a.shape()[0])); }
  static int& at(Array& a, int index) { return a[index]; }
  static const int& at(const Array& a, int index) { return a[index]; }
};

}  // namespace

AccessPath<int> boostMultiArrayPath() { return Loops<MultiArrayAdapter>::path("boost::multi_array"); }

}  // namespace bench
