// The demo as a user runs it: the built program in a child process, with its
// standard input from a file and its output captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "demo_expected.hpp"

namespace {

using demo_expected::beforeFirstRead;
using demo_expected::beforeSecondRead;
using demo_expected::sampleRun;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  long peakKiB = -1;  // the child's peak resident memory
};

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A private folder for one run's files, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = testing::TempDir() + "demo_test_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    dir_ = pattern;
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Scratch(Scratch&&) = delete;
  Scratch& operator=(Scratch&&) = delete;
  ~Scratch() {
    for (const char* name : {"/in", "/out", "/err"}) {
      unlink((dir_ + name).c_str());
    }
    rmdir(dir_.c_str());
  }
  [[nodiscard]] std::string path(const char* name) const { return dir_ + "/" + name; }
  [[nodiscard]] const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// What the demo's standard input is.
enum class Stdin : std::uint8_t {
  file,       // a file holding the input
  directory,  // a directory: reading it fails
  closed,     // no descriptor 0 at all
  writeOnly,  // the input file, opened for writing only
};

// One run of the demo: its input is `padCount` copies of `padByte` and then
// `input`, written to a file (so that a long token costs the test no memory).
struct Launch {
  std::string input;
  Stdin in = Stdin::file;
  std::size_t padCount = 0;
  char padByte = ' ';
  std::string outPath;          // standard output goes here when given, and is not read back
  bool errorsToOutput = false;  // standard error shares standard output's file
};

void writeInput(const std::string& path, const Launch& run) {
  std::ofstream file(path, std::ios::binary);
  const std::string chunk(std::size_t{1} << 20U, run.padByte);
  std::size_t left = run.padCount;
  for (; left >= chunk.size(); left -= chunk.size()) {
    file << chunk;
  }
  file << chunk.substr(0, left) << run.input;
}

Outcome runDemo(const Launch& run) {
  const Scratch scratch;
  const std::string in = scratch.path("in");
  const std::string out = run.outPath.empty() ? scratch.path("out") : run.outPath;
  const std::string err = scratch.path("err");
  writeInput(in, run);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.in == Stdin::file) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  } else if (run.in == Stdin::directory) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, scratch.dir().c_str(), O_RDONLY, 0);
  } else if (run.in == Stdin::writeOnly) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (run.errorsToOutput) {
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  if (run.in == Stdin::closed) {
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);  // last: the opens above may pass through 0
  }
  std::string program = DEMO_EXECUTABLE;
  std::array<char*, 2> argv = {program.data(), nullptr};
  pid_t pid = 0;
  Outcome outcome;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
  }
  posix_spawn_file_actions_destroy(&actions);
  int wait = 0;
  rusage usage{};
  if (wait4(pid, &wait, 0, &usage) == pid && WIFEXITED(wait)) {
    outcome.status = WEXITSTATUS(wait);
    outcome.peakKiB = usage.ru_maxrss;  // NOLINT(cppcoreguidelines-pro-type-union-access): glibc's field is in a union
  }
  if (run.outPath.empty()) {
    outcome.out = slurp(out);
  }
  if (!run.errorsToOutput) {
    outcome.err = slurp(err);
  }
  return outcome;
}

// Runs the demo with `input` as its standard input. Its standard output goes
// to `outPath` when given (read back only when it is not), else is captured.
Outcome runDemo(const std::string& input, const std::string& outPath = "") {
  return runDemo(Launch{input, Stdin::file, 0, ' ', outPath, false});
}

TEST(Demo, SampleRunIsTheDialogueByteForByte) {
  const Outcome run = runDemo("1 2 3 4 5\n9 8 7\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, sampleRun);
  EXPECT_EQ(run.err, "");
}

TEST(Demo, AcceptsEveryFormOfADecimalInt) {
  // Leading zeros are decimal, never octal: "010" is ten and "-08" is valid.
  const Outcome run = runDemo("\n\t +7 -0 2147483647\n-2147483648   007\r\n010\f-08 \v -3");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) {
    got.push_back(line);
  }
  ASSERT_EQ(got.size(), 8U);
  EXPECT_EQ(got[2], "After filling list1: 7 0 2147483647 -2147483648 7 ");
  EXPECT_EQ(got[3], "list2 : 7 0 2147483647 -2147483648 7 ");
  EXPECT_EQ(got[5], "First three elements of list1: 10 -8 -3 ");
}

TEST(Demo, SkipsAMegabyteOfWhitespaceBeforeTheFirstValue) {
  const Outcome run = runDemo(std::string(1 << 20, ' ') + std::string(1000, '\n') + "1 2 3 4 5\n9 8 7\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, sampleRun);
  EXPECT_EQ(run.err, "");
}

// Each bad input stops the dialogue at its first faulty read: the output is
// what came before it, and standard error has one line saying what was wrong.
struct BadInput {
  std::string name;
  std::string input;
  std::string out;
  std::string err;
  Stdin in = Stdin::file;
  std::size_t padCount = 0;  // copies of padByte before `input`
  char padByte = ' ';
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

const std::string endOfInput = ": expected a decimal integer, found the end of the input\n";
const std::string readError = ": expected a decimal integer, found a read error: ";
const std::size_t longToken = std::size_t{64} << 20U;

// The peak memory of a sample run, plus a margin far below the length of
// the long tokens: a run that kept such a token whole goes over it.
long smallPeakKiB() {
  constexpr long marginKiB = 16L << 10U;
  static const long peak = runDemo("1 2 3 4 5\n9 8 7\n").peakKiB;
  return peak + marginKiB;
}

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, StopWithStatusOneAndOneErrorLine) {
  const BadInput& c = GetParam();
  const Outcome run = runDemo(Launch{c.input, c.in, c.padCount, c.padByte, "", false});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_LT(run.peakKiB, smallPeakKiB());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    testing::Values(
        BadInput{"Empty", "", beforeFirstRead, "error: value 1 of 5 for list1" + endOfInput},
        BadInput{"OnlyWhitespace", " \n\t\n", beforeFirstRead, "error: value 1 of 5 for list1" + endOfInput},
        BadInput{"ShortFirstList", "1 2 3", beforeFirstRead, "error: value 4 of 5 for list1" + endOfInput},
        BadInput{"ShortSecondList", "1 2 3 4 5\n9 8\n", beforeSecondRead, "error: value 3 of 3 for list1" + endOfInput},
        BadInput{"Word", "1 2 x 4 5", beforeFirstRead,
                 "error: value 3 of 5 for list1: expected a decimal integer, found \"x\"\n"},
        BadInput{"TrailingLetters", "12abc", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected a decimal integer, found \"12abc\"\n"},
        BadInput{"Fraction", "1 2 3 4 5 9 8.5", beforeSecondRead,
                 "error: value 2 of 3 for list1: expected a decimal integer, found \"8.5\"\n"},
        BadInput{"Hexadecimal", "0x10", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected a decimal integer, found \"0x10\"\n"},
        BadInput{"TwoSigns", "+-3", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected a decimal integer, found \"+-3\"\n"},
        BadInput{"LoneSign", "-", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected a decimal integer, found \"-\"\n"},
        BadInput{"QuoteAndBackslash", "1 a\"b\\c", beforeFirstRead,
                 "error: value 2 of 5 for list1: expected a decimal integer, found \"a\\x22b\\x5cc\"\n"},
        BadInput{"ControlBytes", std::string("1 \x1b[2J\x01", 7), beforeFirstRead,
                 "error: value 2 of 5 for list1: expected a decimal integer, found \"\\x1b[2J\\x01\"\n"},
        BadInput{"AboveIntMax", "1 2 3 4 2147483648", beforeFirstRead,
                 "error: value 5 of 5 for list1: expected an integer from -2147483648 to 2147483647, found "
                 "\"2147483648\"\n"},
        BadInput{"BelowIntMin", "-2147483649", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected an integer from -2147483648 to 2147483647, found "
                 "\"-2147483649\"\n"},
        BadInput{"LongToken", std::string(100, '9'), beforeFirstRead,
                 "error: value 1 of 5 for list1: expected an integer from -2147483648 to 2147483647, found \"" +
                     std::string(40, '9') + "\"...\n"},
        BadInput{"DirectoryAsInput", "", beforeFirstRead,
                 "error: value 1 of 5 for list1" + readError + "Is a directory\n", Stdin::directory},
        BadInput{"ClosedInput", "", beforeFirstRead,
                 "error: value 1 of 5 for list1" + readError + "Bad file descriptor\n", Stdin::closed},
        BadInput{"WriteOnlyInput", "1 2 3 4 5\n9 8 7\n", beforeFirstRead,
                 "error: value 1 of 5 for list1" + readError + "Bad file descriptor\n", Stdin::writeOnly},
        // Tokens far longer than any number, read in constant memory.
        BadInput{"LongRunOfDigits", "", beforeFirstRead,
                 "error: value 1 of 5 for list1: expected an integer from -2147483648 to 2147483647, found \"" +
                     std::string(40, '9') + "\"...\n",
                 Stdin::file, longToken, '9'},
        BadInput{"LongRunOfZerosThenADigit", "1 2 3 4 5\n9 8", beforeSecondRead,
                 "error: value 3 of 3 for list1" + endOfInput, Stdin::file, longToken, '0'},
        BadInput{
            "LongRunOfLetters", "", beforeFirstRead,
            "error: value 1 of 5 for list1: expected a decimal integer, found \"" + std::string(40, 'x') + "\"...\n",
            Stdin::file, longToken, 'x'},
        BadInput{
            "LongRunOfDigitsEndingInALetter", "x", beforeFirstRead,
            "error: value 1 of 5 for list1: expected a decimal integer, found \"" + std::string(40, '9') + "\"...\n",
            Stdin::file, longToken, '9'}),
    [](const testing::TestParamInfo<BadInput>& param) { return param.param.name; });

TEST(Demo, AFullOutputDeviceIsAFailure) {
  const Outcome run = runDemo("1 2 3 4 5\n9 8 7\n", "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: writing the output failed\n");
}

// With standard output and standard error on one file, as `demo >log 2>&1`
// makes them, the error line comes after the dialogue printed before it.
TEST(Demo, TheErrorLineFollowsTheDialogueInOneCombinedFile) {
  struct Case {
    std::string input;
    std::string dialogue;  // what the demo printed before the failed read
    std::string error;
  };
  for (const Case& c : {Case{"1 2 3", beforeFirstRead, "error: value 4 of 5 for list1" + endOfInput},
                        Case{"1 2 3 4 5\n9 x\n", beforeSecondRead,
                             "error: value 2 of 3 for list1: expected a decimal integer, found \"x\"\n"}}) {
    const Scratch scratch;
    const std::string combined = scratch.path("out");
    const Outcome run = runDemo(Launch{c.input, Stdin::file, 0, ' ', combined, true});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(slurp(combined), c.dialogue + c.error) << "input: " << c.input;
  }
}

}  // namespace
