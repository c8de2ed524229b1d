// Arbitrary bytes as the dialogue's standard input. On every input either
// the run succeeds and prints the whole dialogue with the values given, or
// it fails with status 1, a prefix of that dialogue and exactly one error
// line. The expected dialogue comes from an independent reading of the
// input, so a parser fault shows as a mismatch.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue.hpp"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A token is an int when it is an optional sign and decimal digits whose
// value lies in [-2^31, 2^31 - 1]; checked by digit count, not by parsing.
std::optional<int> asInt(std::string_view token) {
  const bool negative = !token.empty() && token.front() == '-';
  if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
    token.remove_prefix(1);
  }
  if (token.empty() || token.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  token.remove_prefix(std::min(token.find_first_not_of('0'), token.size()));
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  if (token.size() > limit.size() || (token.size() == limit.size() && token > limit)) {
    return std::nullopt;
  }
  std::int64_t magnitude = 0;
  for (const char digit : token) {
    magnitude = magnitude * 10 + (digit - '0');
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// The leading run of tokens that are ints, at most `wanted` of them; the
// bool says whether the input held that many.
std::pair<std::vector<int>, bool> leadingInts(std::string_view input, std::size_t wanted) {
  std::vector<int> values;
  std::size_t at = 0;
  while (values.size() < wanted) {
    while (at < input.size() && isSpace(input[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < input.size() && !isSpace(input[at])) {
      ++at;
    }
    if (start == at) {
      return {values, false};
    }
    const std::optional<int> value = asInt(input.substr(start, at - start));
    if (!value) {
      return {values, false};
    }
    values.push_back(*value);
  }
  return {values, true};
}

std::string line(const std::string& heading, const std::vector<int>& values) {
  std::string text = heading;
  for (const int value : values) {
    text += std::to_string(value) + " ";
  }
  return text + "\n";
}

// The whole dialogue for eight values (missing ones as 0: no prefix that a
// failed run prints shows them).
std::string dialogue(std::vector<int> v) {
  v.resize(8);
  const std::vector<int> first(v.begin(), v.begin() + 5);
  const std::vector<int> second(v.begin() + 5, v.end());
  return line("list1 : ", {0, 0, 0, 0, 0}) + "Enter 5 integers: \n" + line("After filling list1: ", first) +
         line("list2 : ", first) + "Enter 3 elements: \n" + line("First three elements of list1: ", second) +
         line("list3: ", {0, 0, 0, 0, 0, 0, 0, 0}) + line("list3: ", {7, 0, 54, 0, 15, 0, 8, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = demo::runDialogue(in, out, err);

  const auto [values, complete] = leadingInts(input, 8);
  const std::string expected = dialogue(values);
  const std::string printed = out.str();
  const std::string errors = err.str();
  if (complete) {
    if (status != EXIT_SUCCESS || printed != expected || !errors.empty()) {
      std::abort();
    }
    return 0;
  }
  const bool onePrefixAndOneLine = status == EXIT_FAILURE && expected.starts_with(printed) &&
                                   errors.starts_with("error: ") && errors.find('\n') == errors.size() - 1;
  if (!onePrefixAndOneLine) {
    std::abort();
  }
  return 0;
}
