// A program that hits a bad index in the way its first argument names, for
// the tests that watch the whole process from outside:
//   race N       N threads reach a bad index at the same moment
//   openmp N     the same, in the N iterations of an OpenMP parallel for
//                (where built with OpenMP; otherwise it ends with status 77)
//   stdio        pending printf output, then a bad index
//   cout         pending std::cout output, then a bad index
//   cout-unsynced  the same after std::ios::sync_with_stdio(false)
//   mixed        pending printf, then std::cout, output, then a bad index
//   unsynced-mixed  the same after std::ios::sync_with_stdio(false)
//   atexit       a bad index in a program that registered an atexit function
//   library-handler  a handler installed here, a bad index in a shared library
#include <bounded_array>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <latch>
#include <string_view>
#include <thread>

int badIndexInLibrary();

namespace {

using bounded_array::BoundedArray;

void handlerOfTheProgram(const bounded_array::Violation& violation) {
  std::fprintf(stderr, "handler: %s\n", violation.message().c_str());
  std::_Exit(42);
}

[[noreturn]] void badIndex(const BoundedArray& array, int index) {
  (void)array[index];
  std::abort();  // never reached: the array ends the process
}

[[noreturn]] void race(int threads) {
  const BoundedArray array(0, 3);
  std::latch start(threads);
  for (int t = 0; t < threads; ++t) {
    std::thread([&array, &start, t] {
      start.arrive_and_wait();
      badIndex(array, 10 + t);
    }).detach();
  }
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

// Each thread of the team takes one iteration, and all of them reach the
// bad index together (or after a second, in a smaller team).
[[noreturn]] void openMpLoop(int threads) {
#ifdef _OPENMP
  const BoundedArray array(0, 3);
  std::atomic<int> arrived{0};
#pragma omp parallel for num_threads(threads) schedule(static, 1)
  for (const int t : bounded_array::IndexView(0, threads)) {
    ++arrived;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (arrived.load() < threads && std::chrono::steady_clock::now() < deadline) {
    }
    badIndex(array, 10 + t);
  }
  std::abort();  // never reached
#else
  (void)threads;
  std::_Exit(77);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const BoundedArray array(0, 3);
  if (mode == "race") {
    race(argc > 2 ? std::atoi(argv[2]) : 16);
  }
  if (mode == "openmp") {
    openMpLoop(argc > 2 ? std::atoi(argv[2]) : 8);
  }
  if (mode == "library-handler") {
    bounded_array::setViolationHandler(handlerOfTheProgram);
    return badIndexInLibrary();
  }
  if (mode == "atexit") {
    std::atexit([] { std::fputs("atexit function ran\n", stderr); });
  }
  if (mode == "cout-unsynced" || mode == "unsynced-mixed") {
    std::ios::sync_with_stdio(false);
  }
  if (mode == "stdio" || mode == "mixed" || mode == "unsynced-mixed") {
    std::printf("written by printf\n");
  }
  if (mode == "cout" || mode == "cout-unsynced" || mode == "mixed" || mode == "unsynced-mixed") {
    std::cout << "written by cout\n";
  }
  badIndex(array, 7);
}
