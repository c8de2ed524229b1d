// The standard parallel algorithms over the index views: std::for_each and
// std::transform_reduce with std::execution::par, and a heat step over the
// rows that gives the serial result bit for bit.
#include "heat_grid.hpp"

#include <bounded_array>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <execution>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace {

using bounded_array::BoundedArray;

TEST(ParallelAlgorithms, ForEachOverTheIndexesVisitsEachOnce) {
  BoundedArray a(-2000, 5000);
  const auto indexes = a.indexes();
  // Adding rather than assigning exposes a repeated visit: index 2 holds 5 after one call and 10
  // after two. A skipped index shows too, since 3 * i - 1 is zero for no integer.
  std::for_each(std::execution::par, indexes.begin(), indexes.end(), [&a](int i) { a[i] += (3 * i) - 1; });
  for (const int i : a.indexes()) {
    ASSERT_EQ(a[i], (3 * i) - 1) << "index " << i;
  }
  // Lower bound 9 above upper bound 4 gives an empty view, so a single call of the lambda is a
  // failure.
  const auto none = bounded_array::IndexView(9, 4);
  std::for_each(std::execution::par, none.begin(), none.end(), [](int i) { ADD_FAILURE() << "visited " << i; });
}

// The algorithm splits the indexes among threads rather than running them
// in order on one: every call waits, for a while at most, until a second
// thread has joined in.
TEST(ParallelAlgorithms, ForEachSharesTheIndexesOutAmongThreads) {
  const auto indexes = bounded_array::IndexView(-64, 64);
  std::mutex mutex;
  std::set<std::thread::id> seen;
  // Shared by all calls: once one wait times out, the remaining indexes stop waiting as well, so a
  // one-thread run costs about 20 seconds in total, not 20 for each of 128 indexes.
  std::atomic<bool> gaveUp{false};
  std::for_each(std::execution::par, indexes.begin(), indexes.end(), [&](int) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!gaveUp.load()) {
      {
        // The lock covers only the set and is released before the yield, so that another thread
        // can get in and record itself. Repeated inserts by one thread leave the size at 1.
        const std::scoped_lock lock(mutex);
        seen.insert(std::this_thread::get_id());
        if (seen.size() > 1) {
          return;
        }
      }
      if (std::chrono::steady_clock::now() > deadline) {
        gaveUp = true;
      }
      std::this_thread::yield();
    }
  });
  EXPECT_FALSE(gaveUp.load()) << "every index ran on one thread";
  EXPECT_GT(seen.size(), 1U);
}

TEST(ParallelAlgorithms, TransformReduceOverAGridsIndexesMatchesTheSerialSum) {
  bounded_array::BasicBoundedArray<int, 2> g({-30, 70}, {-9, 41});
  for (const int i : g.indexes(0)) {
    for (const int j : g.indexes(1)) {
      // The remainder keeps the dividend's sign, so values run from -10 to 10: cell (-30, -9) gets
      // -183 % 11 = -7.
      g(i, j) = (i * 7 - j * 3) % 11;
    }
  }
  const auto rowSum = [&g](int i) {
    std::int64_t total = 0;
    for (const int j : g.indexes(1)) {
      total += std::int64_t{g(i, j)} * (i + 2 * j);
    }
    return total;
  };
  const auto rows = g.indexes(0);
  // The reduction may group and order the row sums freely; integer addition gives the same total
  // either way, so exact equality can be demanded.
  const std::int64_t serial = std::transform_reduce(rows.begin(), rows.end(), std::int64_t{0}, std::plus<>(), rowSum);
  const std::int64_t parallel =
      std::transform_reduce(std::execution::par, rows.begin(), rows.end(), std::int64_t{0}, std::plus<>(), rowSum);
  EXPECT_EQ(parallel, serial);
}

TEST(ParallelAlgorithms, HeatStepOverTheRowsGivesTheSerialResultBitForBit) {
  constexpr double r = 0.2;
  constexpr int steps = 25;
  const heat::Grid start = heat::initialGrid(-13, 41, -6, 67);
  const heat::Grid serial =
      heat::run(start, steps, [](const heat::Grid& u, heat::Grid& next) { heat::serialStep(u, next, r); });
  ASSERT_NE(heat::differingCells(serial, start), 0U) << "the steps must change the grid";
  const heat::Grid parallel = heat::run(start, steps, [](const heat::Grid& u, heat::Grid& next) {
    const auto inner = heat::cells(u);
    const auto rows = inner.indexes(0);
    // Each call writes row i of next alone and no floating-point sum is combined across threads,
    // so scheduling cannot alter the rounding.
    std::for_each(std::execution::par, rows.begin(), rows.end(), [&](int i) {
      for (const int j : inner.indexes(1)) {
        next(i, j) = heat::updated(u, i, j, r);
      }
    });
  });
  EXPECT_EQ(heat::differingCells(parallel, serial), 0U);
}

}  // namespace
