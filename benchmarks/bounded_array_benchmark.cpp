// Every access path over the same loops, in one run, so that each can be
// read as a ratio to the raw pointer measured beside it (see ratios.py).
// Arrays are over -2 ... n - 3; n makes 4 KiB (L1) or 256 MiB (far past the
// last-level cache) of elements.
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
  int count;
};
constexpr Size sizes[] = {{"4KiB", 4 << 10 >> 2}, {"256MiB", 256 << 20 >> 2}};

std::vector<AccessPath> paths() {
  std::vector<AccessPath> all = {rawPointerPath(), boundedArrayPath(), boundedArraySubscriptPath(), vectorOffsetPath(),
                                 vectorAtPath()};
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

// An array owned through its path's handle.
class Handle {
 public:
  Handle(const AccessPath& path, int lower, int upper) : array_(path.make(lower, upper), path.destroy) {}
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

void setBytes(benchmark::State& state, int count) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count *
                          static_cast<std::int64_t>(sizeof(int)));
}

void registerPath(const AccessPath& path, const Size& size, const std::shared_ptr<const std::vector<int>>& indexes) {
  const int lower = lowerBound;
  const int upper = lowerBound + size.count;
  const auto name = [&](const char* loop) { return std::string(loop) + "/" + size.name + "/" + path.name; };
  const auto sum = [&](const char* loop, std::int64_t (*body)(const void*)) {
    if (body == nullptr) {
      return;
    }
    benchmark::RegisterBenchmark(name(loop).c_str(), [=](benchmark::State& state) {
      const Handle array(path, lower, upper);
      for (auto _ : state) {
        benchmark::DoNotOptimize(body(array.get()));
      }
      setBytes(state, size.count);
    });
  };

  sum("own_read", path.sumOwnRange);
  benchmark::RegisterBenchmark(name("own_write").c_str(), [=](benchmark::State& state) {
    const Handle array(path, lower, upper);
    int value = 0;
    for (auto _ : state) {
      path.writeOwnRange(array.get(), ++value);
      benchmark::ClobberMemory();
    }
    setBytes(state, size.count);
  });
  sum("range_for", path.sumRangeFor);
  sum("index_view", path.sumIndexView);
  benchmark::RegisterBenchmark(name("caller_read").c_str(), [=](benchmark::State& state) {
    const Handle array(path, lower, upper);
    for (auto _ : state) {
      benchmark::DoNotOptimize(path.sumCallerRange(array.get(), lower, upper));
    }
    setBytes(state, size.count);
  });
  benchmark::RegisterBenchmark(name("caller_write").c_str(), [=](benchmark::State& state) {
    const Handle array(path, lower, upper);
    int value = 0;
    for (auto _ : state) {
      path.writeCallerRange(array.get(), lower, upper, ++value);
      benchmark::ClobberMemory();
    }
    setBytes(state, size.count);
  });
  benchmark::RegisterBenchmark(name("gather").c_str(), [=](benchmark::State& state) {
    const Handle array(path, lower, upper);
    for (auto _ : state) {
      benchmark::DoNotOptimize(path.gather(array.get(), indexes->data(), indexes->size()));
    }
    setBytes(state, size.count);
  });
  benchmark::RegisterBenchmark(name("construct").c_str(), [=](benchmark::State& state) {
    for (auto _ : state) {
      path.construct(lower, upper);
    }
    setBytes(state, size.count);
  });
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  for (const bench::Size& size : bench::sizes) {
    const auto indexes = std::make_shared<const std::vector<int>>(
        bench::gatherIndexes(bench::lowerBound, bench::lowerBound + size.count));
    for (const bench::AccessPath& path : bench::paths()) {
      bench::registerPath(path, size, indexes);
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
