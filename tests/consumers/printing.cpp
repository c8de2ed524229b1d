// Printing with no more headers than a user who prints has: with
// STREAMS_FIRST, the stream headers (and <format> where there is one)
// before the library; with STREAMS_AFTER, after it; with neither, the
// library alone, writing to a stream that the caller made.
#if defined(STREAMS_FIRST)
#include <iostream>
#include <sstream>
#if __has_include(<format>)
#include <format>
#endif
#endif

#include <bounded_array>

#if defined(STREAMS_AFTER)
#include <iostream>
#include <sstream>
#if __has_include(<format>)
#include <format>
#endif
#endif

#include <cstddef>

void show(std::ostream& out, const bounded_array::BoundedArray& list,
          const bounded_array::BasicBoundedArray<double, 2, bounded_array::ColumnMajor>& grid);

void show(std::ostream& out, const bounded_array::BoundedArray& list,
          const bounded_array::BasicBoundedArray<double, 2, bounded_array::ColumnMajor>& grid) {
  out << list << ' ' << list.section(-1, 1) << ' ' << grid << ' ' << grid.slice<0>(0) << ' ' << grid.indexes(0).size()
      << '\n';
}

#if defined(STREAMS_FIRST) || defined(STREAMS_AFTER)
int main() {
  const bounded_array::BoundedArray list(-2, {7, 0, 54});
  const bounded_array::BasicBoundedArray<double, 2, bounded_array::ColumnMajor> grid({-1, 1}, {0, 3}, 1.5);
  show(std::cout, list, grid);
  std::cout << list << '\n';
  std::wostringstream wide;
  wide << grid;
  std::ostringstream narrow;
  narrow << list.section(0, 1);
  std::size_t length = wide.str().size() + narrow.str().size();
#if defined(__cpp_lib_format)
  length += std::format("{:>3}", list).size() + std::format("{}", grid.slice<1>(0)).size();
#endif
  return length == 0 ? 1 : 0;
}
#endif
