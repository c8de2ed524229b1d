// Report lines as death tests match them: the regex is anchored at both ends
// of everything the process wrote to standard error, so it is that one line
// and nothing else.
#ifndef BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_
#define BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_

#include <cstddef>
#include <string>
#include <string_view>

// `text` with every regex metacharacter escaped.
inline std::string escapeRegex(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
      escaped += '\\';
    }
    escaped += c;
  }
  return escaped;
}

// The pattern of a standard error that is exactly `line` and its line end.
// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "^" + a
// std::string temporary.
inline std::string wholeReport(std::string_view line) {
  std::string pattern = "^";
  pattern += escapeRegex(line);
  pattern += "\n$";
  return pattern;
}

// The report of a bad index of `a` at `at` (an index per dimension), whose
// first bad dimension is `bad` (from 0), after the place it names.
template <class A, class At>
std::string elementReport(const A& a, const At& at, std::size_t bad) {
  if constexpr (A::rank() == 1) {
    return "BoundedArray index " + std::to_string(at[0]) + " is outside its range [" + std::to_string(a.lower()) +
           ", " + std::to_string(a.upper()) + ")";
  } else {
    std::string text = "BoundedArray index (";
    for (std::size_t d = 0; d < A::rank(); ++d) {
      text += (d > 0 ? ", " : "") + std::to_string(at[d]);
    }
    text += ") is outside its range ";
    for (std::size_t d = 0; d < A::rank(); ++d) {
      text += d > 0 ? " x [" : "[";
      text += std::to_string(a.lower(d)) + ", " + std::to_string(a.upper(d)) + ")";
    }
    return text + " in dimension " + std::to_string(bad + 1);
  }
}

#endif  // BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_
