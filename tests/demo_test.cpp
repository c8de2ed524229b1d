// The demo as a user runs it: the built program in a child process, with its
// standard input from a file and its output captured.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the demo program with its three standard streams on files, waits for it to end and
// compares its exit status and both outputs with exact text. Each launch gets its own temporary
// folder, where the input is written first and the outputs are read back once the child has ended.
// The tests share only constant strings: a full dialogue for good input, and its beginnings up to
// each prompt for bad input. A table supplies the bad inputs, so a new one needs only a row.
struct Outcome {
  // Stays -1 when the child cannot be started or is killed by a signal, so a crash matches neither
  // expected status, 0 or 1.
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A private folder for one run's files, removed afterwards.
class Scratch {
 public:
  Scratch() {
    std::string pattern = testing::TempDir() + "demo_test_XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and `pattern`
    // then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    dir_ = pattern;
  }
  // A copy or a move would leave two destructors removing the same folder.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  Scratch(Scratch&&) = delete;
  Scratch& operator=(Scratch&&) = delete;
  ~Scratch() {
    // rmdir removes only an empty folder, so a further file placed here must be added to this
    // list. Unlinking a name that was never created does no harm.
    for (const char* name : {"/in", "/out", "/err"}) {
      unlink((dir_ + name).c_str());
    }
    rmdir(dir_.c_str());
  }
  [[nodiscard]] std::string path(const char* name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// Runs the demo with `input` as its standard input. Its standard output goes
// to `outPath` when given (read back only when it is not), else is captured.
Outcome runDemo(const std::string& input, const std::string& outPath = "") {
  const Scratch scratch;
  const std::string in = scratch.path("in");
  const std::string out = outPath.empty() ? scratch.path("out") : outPath;
  const std::string err = scratch.path("err");
  // The temporary stream is closed at the end of this statement, so the input is complete on disk
  // before the child opens it.
  std::ofstream(in, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // argv needs pointers to non-const char, hence a local string rather than the literal itself.
  std::string program = DEMO_EXECUTABLE;
  std::array<char*, 2> argv = {program.data(), nullptr};
  pid_t pid = 0;
  Outcome outcome;
  // posix_spawn returns the error number, with 0 for success. As the child writes to files and not
  // pipes, the parent can wait without draining its output.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
  }
  posix_spawn_file_actions_destroy(&actions);
  int wait = 0;
  if (waitpid(pid, &wait, 0) == pid && WIFEXITED(wait)) {
    outcome.status = WEXITSTATUS(wait);
  }
  // Reading /dev/full would never reach an end, so a caller's own output path is not slurped.
  if (outPath.empty()) {
    outcome.out = slurp(out);
  }
  outcome.err = slurp(err);
  return outcome;
}

// The line break after each prompt is expected only once the values have been read; compare
// beforeFirstRead, which stops right after the prompt's space.
const std::string sampleRun =
    "list1 : 0 0 0 0 0 \n"
    "Enter 5 integers: \n"
    "After filling list1: 1 2 3 4 5 \n"
    "list2 : 1 2 3 4 5 \n"
    "Enter 3 elements: \n"
    "First three elements of list1: 9 8 7 \n"
    "list3: 0 0 0 0 0 0 0 0 \n"
    "list3: 7 0 54 0 15 0 8 0 \n";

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
  // An assertion rather than an expectation: with fewer lines, the indexing below would run past
  // the end.
  ASSERT_EQ(got.size(), 8U);
  EXPECT_EQ(got[2], "After filling list1: 7 0 2147483647 -2147483648 7 ");
  EXPECT_EQ(got[3], "list2 : 7 0 2147483647 -2147483648 7 ");
  // The last three tokens, "010", "-08" and "-3", are separated by a form feed and a vertical tab,
  // which must count as whitespace.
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
};

// googletest finds this by argument-dependent lookup and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

const std::string beforeFirstRead = "list1 : 0 0 0 0 0 \nEnter 5 integers: ";
const std::string beforeSecondRead =
    "list1 : 0 0 0 0 0 \nEnter 5 integers: \nAfter filling list1: 1 2 3 4 5 \nlist2 : 1 2 3 4 5 \n"
    "Enter 3 elements: ";
// Follows the "value N of M for list1" prefix that each row spells out.
const std::string endOfInput = ": expected a decimal integer, found the end of the input\n";

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, StopWithStatusOneAndOneErrorLine) {
  const BadInput& c = GetParam();
  const Outcome run = runDemo(c.input);
  EXPECT_EQ(run.status, 1);
  // Comparing the whole output also shows that nothing was printed after the failed read.
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
}

// Positions count within the current prompt: in "1 2 3 4 5 9 8.5" the first five values fill the
// list, 9 is value 1 of 3 and "8.5" fails as value 2 of 3. ControlBytes passes its length, 7, and
// expects unprintable bytes as \x escapes. LongToken has 100 nines, of which the message quotes 40
// and then dots. The row names become test names, so they must be unique and hold only letters,
// digits or underscores.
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
                     std::string(40, '9') + "\"...\n"}),
    [](const testing::TestParamInfo<BadInput>& param) { return param.param.name; });

// On Linux, /dev/full opens normally but refuses each write with "no space left", so the input is
// valid and only the output can fail.
TEST(Demo, AFullOutputDeviceIsAFailure) {
  const Outcome run = runDemo("1 2 3 4 5\n9 8 7\n", "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "error: writing the output failed\n");
}

}  // namespace
