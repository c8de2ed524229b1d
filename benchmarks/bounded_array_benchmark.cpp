// Every access path over the same loops, in one run, so that each can be
// read as a ratio to the raw pointer measured beside it (see ratios.py).
// Arrays are over -2 ... n - 3; n makes 4 KiB (L1) or 256 MiB (far past the
// last-level cache) of elements. Every loop runs over int elements; the
// own-range loops of the raw pointer and this library also over double and
// over a 16-byte pair.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "access_path.hpp"

namespace bench {
namespace {

constexpr int lowerBound = -2;

struct Size {
  const char* name;
  std::size_t bytes;
};
constexpr Size sizes[] = {{"4KiB", std::size_t{4} << 10U}, {"256MiB", std::size_t{256} << 20U}};

std::vector<AccessPath<int>> intPaths() {
  std::vector<AccessPath<int>> all = {rawPointerPath<int>(), boundedArrayPath<int>(), boundedArraySubscriptPath<int>(),
                                      vectorOffsetPath(), vectorAtPath()};
#ifdef BENCH_HAVE_GLIBCXX_ASSERTIONS
  all.push_back(glibcxxAssertionsPath());
#endif
#ifdef BENCH_HAVE_LIBCXX_HARDENED
  all.push_back(libcxxHardenedPath());
#endif
#ifdef BENCH_HAVE_BOOST
  all.push_back(boostMultiArrayPath());
#endif
#ifdef BENCH_HAVE_GSL
  all.push_back(gslAtPath());
#endif
  return all;
}

// The paths of the other element types: the limit and this library.
template <class T>
std::vector<AccessPath<T>> ownPaths() {
  return {rawPointerPath<T>(), boundedArrayPath<T>(), boundedArraySubscriptPath<T>()};
}

// An array owned through its path's handle.
template <class T>
class Handle {
 public:
  Handle(const AccessPath<T>& path, int lower, int upper) : array_(path.make(lower, upper), path.destroy) {}
  [[nodiscard]] void* get() const { return array_.get(); }

 private:
  std::unique_ptr<void, void (*)(void*)> array_;
};

// Indexes spread uniformly over the array, the same for every path.
std::vector<int> gatherIndexes(int lower, int upper) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pick(lower, upper - 1);
  std::vector<int> indexes(static_cast<std::size_t>(upper - lower));
  for (int& index : indexes) {
    index = pick(random);
  }
  return indexes;
}

// Which loops run: every one for int, the own-range ones for the others.
enum class Loops : bool { own, all };

template <class T>
void registerPath(const AccessPath<T>& path, const Size& size, Loops loops,
                  const std::shared_ptr<const std::vector<int>>& indexes) {
  using Sum = typename AccessPath<T>::Sum;
  const int count = static_cast<int>(size.bytes / sizeof(T));
  const int lower = lowerBound;
  const int upper = lowerBound + count;
  const auto bytes = [count](benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count *
                            static_cast<std::int64_t>(sizeof(T)));
  };
  const auto name = [&](const char* loop) {
    return std::string(Element<T>::name) + "/" + loop + "/" + size.name + "/" + path.name;
  };
  const auto sum = [&](const char* loop, Sum (*body)(const void*)) {
    if (body == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      for (auto _ : state) {
        benchmark::DoNotOptimize(body(array.get()));
      }
      bytes(state);
    });
  };
  const auto write = [&](const char* loop, void (*body)(void*, int)) {
    if (body == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      int value = 0;
      for (auto _ : state) {
        body(array.get(), ++value);
        benchmark::ClobberMemory();
      }
      bytes(state);
    });
  };
  // The caller's range is the whole array, passed in values the loop
  // cannot relate to the array's own bounds.
  const auto sumRange = [&](const char* loop, Sum (*body)(const void*, int, int)) {
    if (body == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      for (auto _ : state) {
        benchmark::DoNotOptimize(body(array.get(), lower, upper));
      }
      bytes(state);
    });
  };
  const auto writeRange = [&](const char* loop, void (*body)(void*, int, int, int)) {
    if (body == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      int value = 0;
      for (auto _ : state) {
        body(array.get(), lower, upper, ++value);
        benchmark::ClobberMemory();
      }
      bytes(state);
    });
  };
  const auto gather = [&](const char* loop, Sum (*body)(const void*, const int*, std::size_t)) {
    if (body == nullptr || indexes == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      for (auto _ : state) {
        benchmark::DoNotOptimize(body(array.get(), indexes->data(), indexes->size()));
      }
      bytes(state);
    });
  };

  const auto gatherCopy = [&](const char* loop, void (*body)(const void*, const int*, std::size_t, T*)) {
    if (body == nullptr || indexes == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle<T> array(path, lower, upper);
      std::vector<T> out(indexes->size());
      for (auto _ : state) {
        body(array.get(), indexes->data(), indexes->size(), out.data());
        benchmark::ClobberMemory();
      }
      bytes(state);
    });
  };

  sum("own_read", path.sumOwnRange);
  write("own_write", path.writeOwnRange);
  sum("index_view", path.sumIndexView);
  sum("view_read", path.sumView);
  write("view_write", path.writeView);
  if (loops == Loops::own) {
    return;
  }
  sum("range_for", path.sumRangeFor);
  sumRange("caller_read", path.sumCallerRange);
  writeRange("caller_write", path.writeCallerRange);
  sumRange("section_read", path.sumSection);
  writeRange("section_write", path.writeSection);
  gather("gather", path.gather);
  gatherCopy("gather_copy", path.gatherCopy);
  if (path.construct != nullptr) {
    benchmark::RegisterBenchmark(name("construct").c_str(), [=](benchmark::State& state) {
      for (auto _ : state) {
        path.construct(lower, upper);
      }
      bytes(state);
    });
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  for (const bench::Size& size : bench::sizes) {
    const int count = static_cast<int>(size.bytes / sizeof(int));
    const auto indexes =
        std::make_shared<const std::vector<int>>(bench::gatherIndexes(bench::lowerBound, bench::lowerBound + count));
    for (const auto& path : bench::intPaths()) {
      bench::registerPath(path, size, bench::Loops::all, indexes);
    }
    for (const auto& path : bench::ownPaths<double>()) {
      bench::registerPath(path, size, bench::Loops::own, nullptr);
    }
    for (const auto& path : bench::ownPaths<bench::Pair>()) {
      bench::registerPath(path, size, bench::Loops::own, nullptr);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
