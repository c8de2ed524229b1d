// Report lines as death tests match them: the regex is anchored at both ends
// of everything the process wrote to standard error, so it is that one line
// and nothing else.
#ifndef BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_
#define BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_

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

#endif  // BOUNDED_ARRAY_TESTS_REPORT_PATTERN_HPP_
