// std::vector::operator[] with libstdc++'s assertions on. Compiled with
// -D_GLIBCXX_ASSERTIONS; the adapter has internal linkage so that these loops
// never merge with the unchecked ones of another translation unit.
#include <vector>

#include "loops.hpp"

namespace bench {
namespace {
struct AssertedSubscript : OffsetVectorAdapter<std::vector<int>, Subscript> {};
}  // namespace

AccessPath<int> glibcxxAssertionsPath() { return Loops<AssertedSubscript>::path("glibcxx-assert[]"); }

}  // namespace bench
