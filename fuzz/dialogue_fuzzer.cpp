// Arbitrary bytes as the dialogue's standard input, read twice: to its end,
// and with a read error where its end would be. On every input either the
// run succeeds and prints the whole dialogue with the values given, or it
// fails with status 1, the dialogue up to the prompt of the failed read and
// exactly the error line that read deserves: which value, of how many, for
// which list, what was expected and what was found, the token quoted,
// escaped and cut to 40 bytes. The expectation comes from an independent
// reading of the input, so a parser or message fault shows as a mismatch.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "dialogue.hpp"

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// An optional sign, then one or more decimal digits.
bool isDecimal(std::string_view token) {
  if (!token.empty() && (token.front() == '-' || token.front() == '+')) {
    token.remove_prefix(1);
  }
  return !token.empty() && token.find_first_not_of("0123456789") == std::string_view::npos;
}

// A token is an int when it is decimal and its value lies in
// [-2^31, 2^31 - 1]; checked by digit count, not by parsing.
std::optional<int> asInt(std::string_view token) {
  if (!isDecimal(token)) {
    return std::nullopt;
  }
  const bool negative = token.front() == '-';
  if (token.front() == '-' || token.front() == '+') {
    token.remove_prefix(1);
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

// The token as the message shows it: its first 40 bytes in quotes, each byte
// outside printable ASCII (and the quote and backslash) as \xHH, then "..."
// when bytes were left out.
std::string quoted(std::string_view token) {
  std::string text = "\"";
  for (const char c : token.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\') {
      std::array<char, 5> escape{};
      std::snprintf(escape.data(), escape.size(), "\\x%02x", static_cast<unsigned>(byte));
      text += escape.data();
    } else {
      text += c;
    }
  }
  return text + "\"" + (token.size() > 40 ? "..." : "");
}

// What the dialogue must do with `input`: the values it reads and, unless
// all eight are there, the error line and how many of them came before it.
struct Expected {
  std::vector<int> values;
  std::string error;
};

constexpr std::string_view readErrorReason = "Input/output error";

Expected expect(std::string_view input, bool readErrorAtEnd) {
  Expected result;
  const std::string endOfInput =
      readErrorAtEnd ? "a read error: " + std::string(readErrorReason) : std::string("the end of the input");
  std::size_t at = 0;
  while (result.values.size() < 8) {
    const std::size_t index = result.values.size();
    const std::size_t count = index < 5 ? 5 : 3;
    const std::size_t ordinal = index < 5 ? index + 1 : index - 4;
    const std::string what =
        "error: value " + std::to_string(ordinal) + " of " + std::to_string(count) + " for list1: expected ";
    while (at < input.size() && isSpace(input[at])) {
      ++at;
    }
    const std::size_t start = at;
    while (at < input.size() && !isSpace(input[at])) {
      ++at;
    }
    // A read reaches past the token to the byte after it: when that is the
    // end, a read error there comes before the token is complete.
    if (start == at || (readErrorAtEnd && at == input.size())) {
      result.error = what;
      result.error += "a decimal integer, found ";
      result.error += endOfInput;
      result.error += '\n';
      return result;
    }
    const std::string_view token = input.substr(start, at - start);
    const std::optional<int> value = asInt(token);
    if (!value) {
      result.error = what + (isDecimal(token) ? "an integer from -2147483648 to 2147483647" : "a decimal integer") +
                     ", found " + quoted(token) + "\n";
      return result;
    }
    result.values.push_back(*value);
  }
  return result;
}

std::string line(const std::string& heading, const std::vector<int>& values) {
  std::string text = heading;
  for (const int value : values) {
    text += std::to_string(value) + " ";
  }
  return text + "\n";
}

// The dialogue for the values read, up to the prompt of the first value
// missing, or whole when all eight are there.
std::string dialogue(const std::vector<int>& values) {
  std::string text = line("list1 : ", {0, 0, 0, 0, 0}) + "Enter 5 integers: ";
  if (values.size() < 5) {
    return text;
  }
  const std::vector<int> first(values.begin(), values.begin() + 5);
  text += "\n" + line("After filling list1: ", first) + line("list2 : ", first) + "Enter 3 elements: ";
  if (values.size() < 8) {
    return text;
  }
  const std::vector<int> second(values.begin() + 5, values.end());
  return text + "\n" + line("First three elements of list1: ", second) + line("list3: ", {0, 0, 0, 0, 0, 0, 0, 0}) +
         line("list3: ", {7, 0, 54, 0, 15, 0, 8, 0});
}

// The input a few bytes at a time, then a read error instead of its end.
class ErrorAtEnd : public std::streambuf {
 public:
  explicit ErrorAtEnd(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (next_ == text_.size()) {
      throw std::system_error(std::make_error_code(std::errc::io_error));
    }
    const std::size_t count = std::min<std::size_t>(7, text_.size() - next_);
    char* first = text_.data() + next_;
    next_ += count;
    setg(first, first, first + count);
    return traits_type::to_int_type(*first);
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

void check(std::string_view input, std::istream& in, bool readErrorAtEnd) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = demo::runDialogue(in, out, err);
  const Expected expected = expect(input, readErrorAtEnd);
  const int expectedStatus = expected.error.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
  if (status != expectedStatus || out.str() != dialogue(expected.values) || err.str() != expected.error) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream whole(input);
  check(input, whole, false);
  ErrorAtEnd failing(input);
  std::istream failingAtEnd(&failing);
  check(input, failingAtEnd, true);
  return 0;
}
