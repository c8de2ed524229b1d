#include "dialogue.hpp"

#include <bounded_array>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <locale>
#include <ostream>
#include <streambuf>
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

// A token seen one byte at a time, keeping only what its kind and its
// message need: its first bytes, whether there were more, and, while it
// still has the form of a decimal int, its sign and significant digits.
// The forms are those that formatted extraction of an int accepts: an
// optional sign, then decimal digits ("+7", "-0", "007"). A token of any
// length takes the same small space.
class Token {
 public:
  static constexpr std::size_t shown = 40;

  void add(char c) {
    ++length_;
    if (head_.size() < shown) {
      head_ += c;
    }
    if (!numeric_) {
      return;
    }
    if (c >= '0' && c <= '9') {
      hasDigits_ = true;
      if (c == '0' && significant_ == 0) {
        return;  // a leading zero: decimal, never octal
      }
      if (significant_ <= maxDigits) {
        magnitude_ = magnitude_ * 10 + (c - '0');
        ++significant_;
      }
    } else if (length_ == 1 && (c == '+' || c == '-')) {
      negative_ = c == '-';
    } else {
      numeric_ = false;
    }
  }

  [[nodiscard]] Parsed parsed() const {
    if (!numeric_ || !hasDigits_) {
      return {Parsed::Kind::notAnInteger, 0};
    }
    const std::int64_t limit = negative_ ? std::int64_t{1} << 31U : (std::int64_t{1} << 31U) - 1;
    if (significant_ > maxDigits || magnitude_ > limit) {
      return {Parsed::Kind::outOfRange, 0};
    }
    return {Parsed::Kind::integer, static_cast<int>(negative_ ? -magnitude_ : magnitude_)};
  }

  // The first bytes, and whether the token was longer.
  [[nodiscard]] std::string_view head() const { return head_; }
  [[nodiscard]] bool cut() const { return length_ > shown; }

 private:
  // An int has at most ten significant digits; one more is out of range.
  static constexpr int maxDigits = 10;

  std::string head_;
  std::uint64_t length_ = 0;
  std::int64_t magnitude_ = 0;
  int significant_ = 0;
  bool negative_ = false;
  bool hasDigits_ = false;
  bool numeric_ = true;
};

// A token as it may safely appear in a message: quoted, shortened to its
// first bytes, and with every byte outside printable ASCII written as \xHH.
std::string quoted(const Token& token) {
  constexpr std::string_view hexDigits = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : token.head()) {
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
  if (token.cut()) {
    text += "...";
  }
  return text;
}

// Reads whitespace-separated tokens straight from a stream buffer, as
// formatted extraction does (whitespace as the stream's locale classifies
// it; the byte after a token stays unread), but without keeping the token.
// A read error is an exception from the buffer; its reason is kept.
class TokenReader {
 public:
  enum class Result : std::uint8_t { token, end, readError };

  explicit TokenReader(std::istream& in)
      : buffer_(in.rdbuf()),
        ctype_(std::use_facet<std::ctype<char>>(in.getloc())),
        ended_(!in.good() || buffer_ == nullptr) {}

  Result next(Token& token) {
    if (ended_) {
      return Result::end;  // the end stays the end, as on a terminal after Ctrl-D
    }
    try {
      auto c = buffer_->sgetc();
      while (!isEnd(c) && isSpace(c)) {
        c = buffer_->snextc();
      }
      if (isEnd(c)) {
        ended_ = true;
        return Result::end;
      }
      do {
        token.add(std::streambuf::traits_type::to_char_type(c));
        c = buffer_->snextc();
      } while (!isEnd(c) && !isSpace(c));
      ended_ = isEnd(c);
      return Result::token;
    } catch (const std::system_error& error) {
      ended_ = true;
      reason_ = error.code().message();
      return Result::readError;
    }
  }

  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  static bool isEnd(std::streambuf::int_type c) {
    return std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof());
  }
  [[nodiscard]] bool isSpace(std::streambuf::int_type c) const {
    return ctype_.is(std::ctype_base::space, std::streambuf::traits_type::to_char_type(c));
  }

  std::streambuf* buffer_;
  const std::ctype<char>& ctype_;
  bool ended_;
  std::string reason_;
};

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
  // `name`, one integer each, then ends the line. The prompt is flushed
  // before the first read, so that it is on the screen while the user types
  // and a failure to write it stops the dialogue before any input is read.
  void prompt(std::string_view text, BoundedArray& array, std::string_view name, int first, int last) {
    if (failed_) {
      return;
    }
    out_ << text << std::flush;
    checkOutput();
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
    Token token;
    switch (in_.next(token)) {
      case TokenReader::Result::token:
        break;
      case TokenReader::Result::end:
        fail(expectation(name, ordinal, count) + "a decimal integer, found the end of the input");
        return;
      case TokenReader::Result::readError:
        fail(expectation(name, ordinal, count) + "a decimal integer, found a read error: " + in_.reason());
        return;
    }
    const Parsed parsed = token.parsed();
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

  TokenReader in_;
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
