// std::vector with a hand-written offset, checked by at().
#include <cstddef>
#include <vector>

#include "loops.hpp"

namespace bench {
namespace {

struct CheckedAt {
  template <class Vector>
  static decltype(auto) at(Vector& v, int offset) {
    return v.at(static_cast<std::size_t>(offset));
  }
};

}  // namespace

AccessPath<int> vectorAtPath() { return Loops<OffsetVectorAdapter<std::vector<int>, CheckedAt>>::path("vector.at"); }

}  // namespace bench
