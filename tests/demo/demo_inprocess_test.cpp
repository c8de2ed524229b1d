// The dialogue and the pause driven in-process: the dialogue against streams
// that fail at a chosen byte, where a key's bytes end, and the bytes the pause
// writes around a key typed on a pseudo-terminal.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

// A pseudo-terminal on standard input and standard output while it lives, as
// the demo has them when a user runs it in a terminal; its other side is the
// user's keyboard.
class TerminalOnStandardStreams {
 public:
  TerminalOnStandardStreams() : keyboard_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (keyboard_ < 0 || grantpt(keyboard_) != 0 || unlockpt(keyboard_) != 0) {
      return;
    }
    const char* name = ptsname(keyboard_);
    terminal_ = name == nullptr ? -1 : open(name, O_RDWR | O_NOCTTY);
    if (terminal_ < 0) {
      return;
    }
    std::cout.flush();
    std::fflush(stdout);
    savedIn_ = dup(STDIN_FILENO);
    savedOut_ = dup(STDOUT_FILENO);
    active_ = savedIn_ >= 0 && savedOut_ >= 0 && dup2(terminal_, STDIN_FILENO) == STDIN_FILENO &&
              dup2(terminal_, STDOUT_FILENO) == STDOUT_FILENO;
  }
  TerminalOnStandardStreams(const TerminalOnStandardStreams&) = delete;
  TerminalOnStandardStreams& operator=(const TerminalOnStandardStreams&) = delete;
  TerminalOnStandardStreams(TerminalOnStandardStreams&&) = delete;
  TerminalOnStandardStreams& operator=(TerminalOnStandardStreams&&) = delete;
  ~TerminalOnStandardStreams() {
    if (savedIn_ >= 0) {
      dup2(savedIn_, STDIN_FILENO);
      close(savedIn_);
    }
    if (savedOut_ >= 0) {
      dup2(savedOut_, STDOUT_FILENO);
      close(savedOut_);
    }
    for (const int descriptor : {terminal_, keyboard_}) {
      if (descriptor >= 0) {
        close(descriptor);
      }
    }
  }

  [[nodiscard]] bool active() const { return active_; }
  [[nodiscard]] int keyboard() const { return keyboard_; }

 private:
  int keyboard_;
  int terminal_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  bool active_ = false;
};

// The pause's output: keeps everything written and what had been written at
// each flush. At the first flush, the prompt's, it types `key` on the
// keyboard, as the user answers the prompt.
class KeyAtThePrompt : public std::stringbuf {
 public:
  KeyAtThePrompt(int keyboard, std::string_view key) : keyboard_(keyboard), key_(key) {}

  [[nodiscard]] const std::vector<std::string>& flushes() const { return flushes_; }

 protected:
  int sync() override {
    flushes_.push_back(str());
    if (flushes_.size() == 1 && write(keyboard_, key_.data(), key_.size()) != static_cast<ssize_t>(key_.size())) {
      return -1;
    }
    return 0;
  }

 private:
  int keyboard_;
  std::string_view key_;
  std::vector<std::string> flushes_;
};

struct PressedKey {
  const char* what;
  std::string_view bytes;
};

void PrintTo(const PressedKey& c, std::ostream* out) { *out << c.what; }

class PauseOnATerminal : public testing::TestWithParam<PressedKey> {};

// The key ends the prompt's line: what the pause writes after the prompt is
// exactly one line end, and it flushes it, so that the shell's prompt or the
// next program's output starts on a line of its own. It writes nothing else:
// no carriage return, no copy of the key.
TEST_P(PauseOnATerminal, EndsTheLineAfterTheKey) {
  const std::string prompt = "Press any key to continue . . .";
  std::vector<std::string> flushes;
  std::string written;
  {
    const TerminalOnStandardStreams terminal;
    if (!terminal.active()) {
      GTEST_SKIP() << "no pseudo-terminal to run the pause on";
    }
    KeyAtThePrompt output(terminal.keyboard(), GetParam().bytes);
    std::ostream out(&output);
    alarm(30);  // a pause that never sees its key ends the test by SIGALRM
    demo::pauseIfInteractive(out);
    alarm(0);
    flushes = output.flushes();
    written = output.str();
  }
  EXPECT_EQ(written, prompt + "\n");
  EXPECT_EQ(flushes, (std::vector<std::string>{prompt, prompt + "\n"}))
      << "the prompt is flushed before the key is read, and the line end after it";
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseOnATerminal,
                         testing::Values(PressedKey{"Letter", "q"sv}, PressedKey{"Up", "\x1b[A"sv},
                                         PressedKey{"EAcute", "\xc3\xa9"sv}),
                         [](const testing::TestParamInfo<PressedKey>& param) { return param.param.what; });

}  // namespace
