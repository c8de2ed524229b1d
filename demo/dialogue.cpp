#include "dialogue.hpp"

#include <bounded_array>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace demo {
namespace {

using bounded_array::BoundedArray;

// What a token turned out to be.
struct Parsed {
  enum class Kind : std::uint8_t { integer, notAnInteger, outOfRange };
  Kind kind;
  int value;
};

// Parses a whole token as a decimal int with an optional sign, the forms
// that formatted extraction of an int accepts ("+7", "-0", "007").
Parsed parseInt(std::string_view token) {
  std::string_view digits = token;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
    digits.remove_prefix(1);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range && end == digits.data() + digits.size()) {
    return {Parsed::Kind::outOfRange, 0};
  }
  if (error != std::errc{} || end != digits.data() + digits.size()) {
    return {Parsed::Kind::notAnInteger, 0};
  }
  return {Parsed::Kind::integer, value};
}

// A token as it may safely appear in a message: quoted, shortened, and with
// every byte outside printable ASCII written as \xHH.
std::string quoted(std::string_view token) {
  constexpr std::size_t shown = 40;
  constexpr std::string_view hexDigits = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : token.substr(0, shown)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += hexDigits[byte >> 4U];
      text += hexDigits[byte & 0xfU];
    }
  }
  text += '"';
  if (token.size() > shown) {
    text += "...";
  }
  return text;
}

// The dialogue's streams. After the first failure every operation does
// nothing, so the dialogue reads as its steps and stops at the first fault.
class Console {
 public:
  Console(std::istream& in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}

  // Writes `heading`, then each element of [first, last) followed by a
  // space, then ends the line.
  void print(std::string_view heading, const BoundedArray& array, int first, int last) {
    if (failed_) {
      return;
    }
    out_ << heading;
    for (int index = first; index < last; ++index) {
      out_ << array.element(index) << ' ';
    }
    out_ << std::endl;
    checkOutput();
  }

  // Writes `text` and reads the elements [first, last) of the array called
  // `name`, one integer each, then ends the line.
  void prompt(std::string_view text, BoundedArray& array, std::string_view name, int first, int last) {
    if (failed_) {
      return;
    }
    out_ << text;
    for (int index = first; index < last && !failed_; ++index) {
      readInto(array.element(index), name, index - first + 1, last - first);
    }
    if (!failed_) {
      out_ << std::endl;
      checkOutput();
    }
  }

  [[nodiscard]] int status() const { return failed_ ? EXIT_FAILURE : EXIT_SUCCESS; }

 private:
  void readInto(int& target, std::string_view name, int ordinal, int count) {
    std::string token;
    if (!(in_ >> token)) {
      const char* found = in_.bad() ? "an input error" : "the end of the input";
      fail(expectation(name, ordinal, count) + "a decimal integer, found " + found);
      return;
    }
    const Parsed parsed = parseInt(token);
    switch (parsed.kind) {
      case Parsed::Kind::integer:
        target = parsed.value;
        return;
      case Parsed::Kind::notAnInteger:
        fail(expectation(name, ordinal, count) + "a decimal integer, found " + quoted(token));
        return;
      case Parsed::Kind::outOfRange:
        fail(expectation(name, ordinal, count) + "an integer from -2147483648 to 2147483647, found " + quoted(token));
        return;
    }
  }

  static std::string expectation(std::string_view name, int ordinal, int count) {
    return "value " + std::to_string(ordinal) + " of " + std::to_string(count) + " for " + std::string(name) +
           ": expected ";
  }

  void checkOutput() {
    if (!out_) {
      fail("writing the output failed");
    }
  }

  void fail(const std::string& message) {
    failed_ = true;
    err_ << "error: " << message << std::endl;
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool failed_ = false;
};

}  // namespace

int runDialogue(std::istream& in, std::ostream& out, std::ostream& err) {
  Console console(in, out, err);

  BoundedArray list1(5);
  BoundedArray list2(5);
  console.print("list1 : ", list1, 0, 5);
  console.prompt("Enter 5 integers: ", list1, "list1", 0, 5);
  console.print("After filling list1: ", list1, 0, 5);

  list2 = list1;
  console.print("list2 : ", list2, 0, 5);
  console.prompt("Enter 3 elements: ", list1, "list1", 0, 3);
  console.print("First three elements of list1: ", list1, 0, 3);

  BoundedArray list3(-2, 6);
  console.print("list3: ", list3, -2, 6);
  list3.element(-2) = 7;
  list3.element(4) = 8;
  list3.element(0) = 54;
  list3.element(2) = list3.element(4) + list3.element(-2);
  console.print("list3: ", list3, -2, 6);

  return console.status();
}

}  // namespace demo
