// Static ranges against raw C arrays and std::array, in one run: a 3 x 3
// filter over a run-time grid, and a lookup table at run-time keys.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "static_paths.hpp"

namespace {

constexpr int kRows = 256;
constexpr int kColumns = 256;
constexpr std::size_t kKeys = 1 << 16;

void convolve(benchmark::State& state, static_paths::Convolve path) {
  // The grid includes its ghost ring: 258 x 258 = 66564 values for 256 x 256 results. The cast
  // comes first so that the product is computed in size_t.
  std::vector<double> in(static_cast<std::size_t>(kRows + 2) * (kColumns + 2));
  // The fixed seed gives every path of a run the same input, so their times are comparable.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1, 1);
  for (double& v : in) {
    v = value(random);
  }
  std::vector<double> out(static_cast<std::size_t>(kRows) * kColumns);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    benchmark::DoNotOptimize(path(in, out, kRows, kColumns));
    // Makes the compiler treat memory as observed, so the stores to out cannot be dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  // Counts filtered cells, 65536 per iteration, without the ghost ring.
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

void lookup(benchmark::State& state, static_paths::Lookup path) {
  std::vector<int> keys(kKeys);
  std::mt19937 random(11);
  // Both ends are inclusive here, so -2 to 5 is exactly the half-open [-2, 6) that the lookups
  // require.
  std::uniform_int_distribution<int> key(-2, 5);
  for (int& k : keys) {
    k = key(random);
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
    benchmark::DoNotOptimize(path(keys));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(kKeys));
}

// The second argument becomes part of the benchmark's name, and the third is passed as `path`.
BENCHMARK_CAPTURE(convolve, raw, static_paths::convolveRaw);
BENCHMARK_CAPTURE(convolve, std_array, static_paths::convolveStdArray);
BENCHMARK_CAPTURE(convolve, static_kernel, static_paths::convolveStatic);
BENCHMARK_CAPTURE(convolve, static_window, static_paths::convolveStaticWindow);
BENCHMARK_CAPTURE(convolve, dynamic_kernel, static_paths::convolveDynamicKernel);
BENCHMARK_CAPTURE(lookup, raw, static_paths::lookupRaw);
BENCHMARK_CAPTURE(lookup, std_array, static_paths::lookupStdArray);
BENCHMARK_CAPTURE(lookup, static_table, static_paths::lookupStatic);
BENCHMARK_CAPTURE(lookup, dynamic_table, static_paths::lookupDynamic);

}  // namespace

BENCHMARK_MAIN();
