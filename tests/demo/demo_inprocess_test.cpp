// The dialogue and the pause's key rule driven in-process: the dialogue
// against streams that fail at a chosen byte, and where a key's bytes end.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <ios>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

#include "demo_expected.hpp"
#include "dialogue.hpp"
#include "pause.hpp"

namespace {

using demo_expected::beforeFirstRead;
using demo_expected::beforeSecondRead;
using demo_expected::sampleRun;

const std::string sampleInput = "1 2 3 4 5\n9 8 7\n";

// An output that takes `limit` bytes and then fails, as a full disk or a
// closed pipe does. Unbuffered, the write that passes the limit fails;
// buffered, everything is held until a flush, and the flush fails.
class FailingOutput : public std::streambuf {
 public:
  FailingOutput(std::size_t limit, bool buffered) : left_(limit) {
    if (buffered) {
      setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
  }

  [[nodiscard]] const std::string& written() const { return written_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (pbase() != nullptr) {
      return std::streambuf::xsputn(text, count);
    }
    return static_cast<std::streamsize>(deliver(std::string_view(text, static_cast<std::size_t>(count))));
  }

  int_type overflow(int_type c) override {
    if (pbase() != nullptr && sync() != 0) {
      return traits_type::eof();
    }
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    if (pbase() != nullptr) {
      *pptr() = byte;
      pbump(1);
      return c;
    }
    return deliver(std::string_view(&byte, 1)) == 1 ? c : traits_type::eof();
  }

  int sync() override {
    if (pbase() == nullptr) {
      return 0;
    }
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    const bool all = deliver(pending) == pending.size();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return all ? 0 : -1;
  }

 private:
  std::size_t deliver(std::string_view bytes) {
    const std::size_t count = std::min(bytes.size(), left_);
    written_.append(bytes.substr(0, count));
    left_ -= count;
    return count;
  }

  std::size_t left_;
  std::string written_;
  std::array<char, 4096> buffer_{};
};

class OutputFailures : public testing::TestWithParam<bool> {};

// Whichever write fails (a heading, a value, a line end or its flush, a
// prompt), the dialogue stops there with the one error line, having written
// exactly the bytes the output took, and reads no value it was not yet
// prompted for.
TEST_P(OutputFailures, StopAtTheFailedWriteWithOneErrorLine) {
  const std::size_t firstPromptEnd = beforeFirstRead.size();
  const std::size_t secondPromptEnd = beforeSecondRead.size();
  for (std::size_t limit = 0; limit <= sampleRun.size(); ++limit) {
    SCOPED_TRACE("the output takes " + std::to_string(limit) + " bytes");
    FailingOutput output(limit, GetParam());
    std::ostream out(&output);
    std::istringstream in(sampleInput);
    std::ostringstream err;
    const int status = demo::runDialogue(in, out, err);
    EXPECT_EQ(output.written(), sampleRun.substr(0, limit));
    const std::streamoff consumed = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    if (limit == sampleRun.size()) {
      EXPECT_EQ(status, EXIT_SUCCESS);
      EXPECT_EQ(err.str(), "");
      EXPECT_EQ(consumed, 15);
      continue;
    }
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_EQ(err.str(), "error: writing the output failed\n");
    EXPECT_EQ(consumed, limit < firstPromptEnd ? 0 : limit < secondPromptEnd ? 9 : 15);
  }
}

INSTANTIATE_TEST_SUITE_P(Output, OutputFailures, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "BufferedFailsAtTheFlush" : "UnbufferedFailsAtTheWrite";
                         });

// An input that gives `available` bytes, one at a time, and then fails.
class FailingInput : public std::streambuf {
 public:
  FailingInput(std::string text, std::size_t available) : text_(std::move(text)), available_(available) {}

 protected:
  int_type underflow() override {
    if (next_ == available_) {
      throw std::system_error(std::make_error_code(std::errc::io_error));
    }
    if (next_ == text_.size()) {
      return traits_type::eof();
    }
    char* byte = text_.data() + next_;
    ++next_;
    setg(byte, byte, byte + 1);
    return traits_type::to_int_type(*byte);
  }

 private:
  std::string text_;
  std::size_t available_;
  std::size_t next_ = 0;
};

// A read error stops the dialogue at the value being read, named with the
// error's reason. Value k's read needs the input up to the byte after its
// token, at offset 2k - 1: an error at offset n is met by value n / 2 + 1.
TEST(ReadErrors, NameTheValueAndTheReasonAtEveryByte) {
  for (std::size_t available = 0; available <= sampleInput.size(); ++available) {
    SCOPED_TRACE("the input fails after " + std::to_string(available) + " bytes");
    FailingInput input(sampleInput, available);
    std::istream in(&input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = demo::runDialogue(in, out, err);
    if (available == sampleInput.size()) {
      EXPECT_EQ(status, EXIT_SUCCESS);
      EXPECT_EQ(out.str(), sampleRun);
      EXPECT_EQ(err.str(), "");
      continue;
    }
    const std::size_t value = (available / 2) + 1;
    const bool first = value <= 5;
    EXPECT_EQ(status, EXIT_FAILURE);
    EXPECT_EQ(out.str(), first ? beforeFirstRead : beforeSecondRead);
    EXPECT_EQ(err.str(), "error: value " + std::to_string(first ? value : value - 5) + " of " + (first ? "5" : "3") +
                             " for list1: expected a decimal integer, found a read error: Input/output error\n");
  }
}

struct KeyBytes {
  const char* what;
  std::string_view bytes;
  bool whole;
};

void PrintTo(const KeyBytes& c, std::ostream* out) { *out << c.what; }

class KeyShapes : public testing::TestWithParam<KeyBytes> {};

// The pause reads a key until these say it is whole; a key cut short here
// leaves its tail to the shell, one waited for too long delays the end.
TEST_P(KeyShapes, TellWhetherTheKeyIsWhole) {
  EXPECT_EQ(demo::isWholeKey(GetParam().bytes), GetParam().whole) << GetParam().what;
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyShapes,
    testing::Values(
        KeyBytes{"nothing yet", ""sv, false}, KeyBytes{"a letter", "q"sv, true}, KeyBytes{"Ctrl-C", "\x03"sv, true},
        KeyBytes{"Enter", "\n"sv, true}, KeyBytes{"Escape, or the start of a sequence", "\x1b"sv, false},
        KeyBytes{"CSI begun", "\x1b["sv, false}, KeyBytes{"Up", "\x1b[A"sv, true},
        KeyBytes{"F5 begun", "\x1b[15"sv, false}, KeyBytes{"F5", "\x1b[15~"sv, true},
        KeyBytes{"Ctrl-Up begun", "\x1b[1;5"sv, false}, KeyBytes{"Ctrl-Up", "\x1b[1;5A"sv, true},
        KeyBytes{"SS3 begun", "\x1bO"sv, false}, KeyBytes{"F1 as SS3", "\x1bOP"sv, true},
        KeyBytes{"Linux console F1 begun", "\x1b[["sv, false}, KeyBytes{"Linux console F1", "\x1b[[A"sv, true},
        KeyBytes{"a control byte breaks a CSI", "\x1b[1\x03"sv, true}, KeyBytes{"Alt-x", "\x1bx"sv, true},
        KeyBytes{"Alt-Escape begun", "\x1b\x1b"sv, false}, KeyBytes{"Alt-Up begun", "\x1b\x1b["sv, false},
        KeyBytes{"Alt-Up", "\x1b\x1b[A"sv, true}, KeyBytes{"Alt-e-acute begun", "\x1b\xc3"sv, false},
        KeyBytes{"Alt-e-acute", "\x1b\xc3\xa9"sv, true}, KeyBytes{"e-acute begun", "\xc3"sv, false},
        KeyBytes{"e-acute", "\xc3\xa9"sv, true}, KeyBytes{"euro sign begun", "\xe2\x82"sv, false},
        KeyBytes{"euro sign", "\xe2\x82\xac"sv, true}, KeyBytes{"four-byte character begun", "\xf0\x9f\x99"sv, false},
        KeyBytes{"four-byte character", "\xf0\x9f\x99\x82"sv, true},
        KeyBytes{"a lead byte cut short by a letter", "\xc3q"sv, true},
        KeyBytes{"a stray continuation byte", "\xa9"sv, true},
        KeyBytes{"a byte that starts no character", "\xff"sv, true},
        KeyBytes{"an overlong lead byte", "\xc0"sv, true}));

}  // namespace
