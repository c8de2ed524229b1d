// std::vector with a hand-written offset, unchecked: operator[].
#include <vector>

#include "loops.hpp"

namespace bench {

AccessPath<int> vectorOffsetPath() { return Loops<OffsetVectorAdapter<std::vector<int>, Subscript>>::path("vector[]"); }

}  // namespace bench
