// What a whole process does on a bad index, watched from outside: the child
// program (violation_child.cpp) runs with its output where each test puts it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
  int status = -1;  // the exit status, or -1 when the child did not exit
  int signal = 0;   // the signal that ended it, if one did
};

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs the child with `arguments`, its standard output going to `out` and
// its standard error to `err` (descriptors of this process), and waits.
Outcome runChild(std::vector<std::string> arguments, int out, int err) {
  arguments.insert(arguments.begin(), VIOLATION_CHILD);
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
  pid_t pid = 0;
  Outcome outcome;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return outcome;
  }
  int wait = 0;
  if (waitpid(pid, &wait, 0) == pid) {
    if (WIFEXITED(wait)) {
      outcome.status = WEXITSTATUS(wait);
    } else if (WIFSIGNALED(wait)) {
      outcome.signal = WTERMSIG(wait);
    }
  }
  return outcome;
}

// A file for one run's output, removed afterwards.
class OutputFile {
 public:
  OutputFile() : path_(testing::TempDir() + "violation_XXXXXX"), descriptor_(mkstemp(path_.data())) {
    if (descriptor_ < 0) {
      ADD_FAILURE() << "mkstemp failed";
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&&) = delete;
  OutputFile& operator=(OutputFile&&) = delete;
  ~OutputFile() {
    close(descriptor_);
    unlink(path_.c_str());
  }
  [[nodiscard]] int descriptor() const { return descriptor_; }
  [[nodiscard]] std::string text() const { return slurp(path_); }

 private:
  std::string path_;  // declared before descriptor_, which is made from it
  int descriptor_;
};

// Whether `text` is exactly one report line from the child for an index in
// [firstIndex, lastIndex] over [0, 3): <path>violation_child.cpp:<line>: ...
bool isOneReportLine(std::string_view text, int firstIndex, int lastIndex) {
  constexpr std::string_view file = "violation_child.cpp:";
  const std::size_t at = text.find(file);
  if (at == std::string_view::npos || text.substr(0, at).find('\n') != std::string_view::npos) {
    return false;
  }
  text.remove_prefix(at + file.size());
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos) {
    return false;
  }
  text.remove_prefix(digits);
  for (int index = firstIndex; index <= lastIndex; ++index) {
    if (text == ": BoundedArray index " + std::to_string(index) + " is outside its range [0, 3)\n") {
      return true;
    }
  }
  return false;
}

// ThreadSanitizer sees a race in the accesses of one run; the many runs are
// there to meet the rare interleavings of an uninstrumented build.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_THREAD_SANITIZER
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(UNDER_THREAD_SANITIZER)
constexpr int kRaceRuns = 10;
#else
constexpr int kRaceRuns = 200;
#endif

// Sixteen threads that reach a bad index at once give one line and one exit,
// every time.
TEST(ViolationRace, ManyThreadsGiveOneLineAndOneExit) {
  for (int run = 0; run < kRaceRuns; ++run) {
    const OutputFile out;
    const OutputFile err;
    const Outcome outcome = runChild({"race", "16"}, out.descriptor(), err.descriptor());
    ASSERT_EQ(outcome.status, 1) << "run " << run << ", signal " << outcome.signal << ", stderr:\n" << err.text();
    const std::string errors = err.text();
    ASSERT_TRUE(isOneReportLine(errors, 10, 25)) << "run " << run << ", stderr:\n" << errors;
    ASSERT_EQ(out.text(), "") << "run " << run;
  }
}

// The same in an OpenMP parallel for whose eight iterations all reach a bad
// index: one line and one exit, whichever thread reports.
TEST(ViolationInParallelLoop, OpenMpThreadsGiveOneLineAndOneExit) {
  for (int run = 0; run < 100; ++run) {
    const OutputFile out;
    const OutputFile err;
    const Outcome outcome = runChild({"openmp", "8"}, out.descriptor(), err.descriptor());
    if (outcome.status == 77) {
      GTEST_SKIP() << "the child was built without OpenMP";
    }
    ASSERT_EQ(outcome.status, 1) << "run " << run << ", signal " << outcome.signal << ", stderr:\n" << err.text();
    const std::string errors = err.text();
    ASSERT_TRUE(isOneReportLine(errors, 10, 17)) << "run " << run << ", stderr:\n" << errors;
    ASSERT_EQ(out.text(), "") << "run " << run;
  }
}

// Whatever the program wrote to standard output before the bad index comes
// before the report, in one file that takes both.
TEST(FailureOutput, PendingStandardOutputComesFirst) {
  struct Case {
    const char* mode;
    const char* before;
  };
  const Case cases[] = {{"stdio", "written by printf\n"},
                        {"cout", "written by cout\n"},
                        {"cout-unsynced", "written by cout\n"},
                        {"mixed", "written by printf\nwritten by cout\n"}};
  for (const Case& c : cases) {
    const OutputFile both;
    const Outcome outcome = runChild({c.mode}, both.descriptor(), both.descriptor());
    EXPECT_EQ(outcome.status, 1) << c.mode;
    const std::string text = both.text();
    EXPECT_TRUE(text.starts_with(c.before) &&
                isOneReportLine(std::string_view(text).substr(std::strlen(c.before)), 7, 7))
        << c.mode << ":\n"
        << text;
  }
}

// Unsynchronised, std::cout and printf keep separate buffers whose order
// nothing fixes; both must still come before the report.
TEST(FailureOutput, BothBuffersComeFirstWhenUnsynchronised) {
  const OutputFile both;
  const Outcome outcome = runChild({"unsynced-mixed"}, both.descriptor(), both.descriptor());
  EXPECT_EQ(outcome.status, 1);
  const std::string text = both.text();
  const std::size_t report = text.find('/');
  ASSERT_NE(report, std::string::npos) << text;
  const std::string before = text.substr(0, report);
  EXPECT_TRUE(before == "written by printf\nwritten by cout\n" || before == "written by cout\nwritten by printf\n")
      << text;
  EXPECT_TRUE(isOneReportLine(std::string_view(text).substr(report), 7, 7)) << text;
}

// std::exit, not a quicker way out: the program's atexit functions run
// after the report.
TEST(FailureOutput, AtexitFunctionsRunAfterTheReport) {
  const OutputFile out;
  const OutputFile err;
  const Outcome outcome = runChild({"atexit"}, out.descriptor(), err.descriptor());
  EXPECT_EQ(outcome.status, 1);
  const std::string errors = err.text();
  constexpr std::string_view ran = "atexit function ran\n";
  ASSERT_TRUE(errors.ends_with(ran)) << errors;
  EXPECT_TRUE(isOneReportLine(std::string_view(errors).substr(0, errors.size() - ran.size()), 7, 7)) << errors;
}

// The handler is one setting for the process: a shared library built with
// hidden visibility uses the one its program installed.
TEST(FailureOutput, AHandlerReachesASharedLibrary) {
  const OutputFile out;
  const OutputFile err;
  const Outcome outcome = runChild({"library-handler"}, out.descriptor(), err.descriptor());
  EXPECT_EQ(outcome.status, 42) << err.text();
  EXPECT_NE(err.text().find("handler: "), std::string::npos) << err.text();
  EXPECT_NE(err.text().find("violation_child_library.cpp:"), std::string::npos) << err.text();
}

// A standard output whose reader has gone does not kill the process before
// the report reaches standard error.
TEST(FailureOutput, AClosedPipeOnStandardOutputStillGetsTheReport) {
  for (const char* mode : {"stdio", "cout", "cout-unsynced"}) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    close(pipe[0]);
    const OutputFile err;
    const Outcome outcome = runChild({mode}, pipe[1], err.descriptor());
    close(pipe[1]);
    EXPECT_EQ(outcome.status, 1) << mode << ": signal " << outcome.signal;
    EXPECT_TRUE(isOneReportLine(err.text(), 7, 7)) << mode << ":\n" << err.text();
  }
}

}  // namespace
