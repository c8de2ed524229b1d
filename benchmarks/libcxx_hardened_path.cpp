// std::vector::operator[] under libc++'s fast hardening mode. Compiled with
// -stdlib=libc++ into a binary linked against libstdc++: only plain types
// cross the boundary, and nothing here may need libc++'s shared library.
#include <cstdlib>
#include <vector>

#include "loops.hpp"

// vector's length check reports through this hook; the benchmark never
// reaches it, and defining it keeps libc++'s library out of the link.
namespace std::inline __1 {
[[noreturn]] void __libcpp_verbose_abort(const char* /*format*/, ...) { std::abort(); }
}  // namespace std::inline __1

namespace bench {
namespace {
struct HardenedSubscript : OffsetVectorAdapter<std::vector<int>, Subscript> {};
}  // namespace

AccessPath<int> libcxxHardenedPath() { return Loops<HardenedSubscript>::path("libc++-hardened[]"); }

}  // namespace bench
