// OpenMP loops over the index views: a parallel for over a 1-D array's
// indexes, collapse(2) over a grid's, a reduction, and a heat step that
// gives the serial result bit for bit.
#include "heat_grid.hpp"

#include <bounded_array>

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <cstdint>
#include <utility>

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BoundedArray;

constexpr int threads = 4;

// The largest OpenMP team among the threads that record themselves: a
// loop run by a team of one would show nothing about parallel loops.
class TeamSize {
 public:
  void record() noexcept {
    const int size = omp_get_num_threads();
    int seen = largest_.load();
    while (seen < size && !largest_.compare_exchange_weak(seen, size)) {
    }
  }
  [[nodiscard]] int largest() const noexcept { return largest_.load(); }

 private:
  std::atomic<int> largest_{0};
};

TEST(OpenMpLoops, ParallelForOverTheIndexesOfARankOneArrayVisitsEachOnce) {
  BoundedArray a(-1000, 3000);
  TeamSize team;
#pragma omp parallel for num_threads(threads) schedule(static, 7)
  for (const int i : a.indexes()) {
    team.record();
    a[i] += (2 * i) + 1;
  }
  EXPECT_EQ(team.largest(), threads);
  for (const int i : a.indexes()) {
    ASSERT_EQ(a[i], (2 * i) + 1) << "index " << i;
  }
}

TEST(OpenMpLoops, CollapseOfTwoIndexLoopsVisitsEachCellOnce) {
  for (const auto& [rows, columns] : {std::pair{bounded_array::IndexRange{-7, 30}, bounded_array::IndexRange{-40, -3}},
                                      std::pair{bounded_array::IndexRange{5, 6}, bounded_array::IndexRange{-1, 200}},
                                      std::pair{bounded_array::IndexRange{0, 0}, bounded_array::IndexRange{-1, 9}},
                                      std::pair{bounded_array::IndexRange{3, 9}, bounded_array::IndexRange{4, 1}}}) {
    BasicBoundedArray<int, 2> g(rows, columns);
    TeamSize team;
#pragma omp parallel for collapse(2) num_threads(threads)
    for (const int i : g.indexes(0)) {
      for (const int j : g.indexes(1)) {
        team.record();
        g(i, j) += (i * 1000) + j;
      }
    }
    if (g.size() >= threads) {
      EXPECT_EQ(team.largest(), threads);
    }
    for (const int i : g.indexes(0)) {
      for (const int j : g.indexes(1)) {
        ASSERT_EQ(g(i, j), (i * 1000) + j) << "cell (" << i << ", " << j << ")";
      }
    }
  }
}

TEST(OpenMpLoops, ReductionOverAViewsIndexesMatchesTheSerialSum) {
  BoundedArray a(-500, 1500);
  for (const int i : a.indexes()) {
    a[i] = i % 13 - 6;
  }
  const auto section = a.section(-300, 1000);
  std::int64_t serial = 0;
  for (const int i : section.indexes()) {
    serial += std::int64_t{section[i]} * i;
  }
  std::int64_t parallel = 0;
#pragma omp parallel for reduction(+ : parallel) num_threads(threads)
  for (const int i : section.indexes()) {
    parallel += std::int64_t{section[i]} * i;
  }
  EXPECT_EQ(parallel, serial);
}

// Reads of u shared by every thread, each cell of next written by one.
void parallelStep(const heat::Grid& u, heat::Grid& next, double r) {
  const auto inner = heat::cells(u);
#pragma omp parallel for collapse(2) num_threads(threads)
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      next(i, j) = heat::updated(u, i, j, r);
    }
  }
}

// The rows shared out, each row's loop left to the compiler.
void parallelRowsStep(const heat::Grid& u, heat::Grid& next, double r) {
  const auto inner = heat::cells(u);
#pragma omp parallel for schedule(dynamic, 3) num_threads(threads)
  for (const int i : inner.indexes(0)) {
    for (const int j : inner.indexes(1)) {
      next(i, j) = heat::updated(u, i, j, r);
    }
  }
}

TEST(OpenMpLoops, HeatStepGivesTheSerialResultBitForBit) {
  constexpr double r = 0.2;
  constexpr int steps = 25;
  const heat::Grid start = heat::initialGrid(-13, 41, -6, 67);
  const heat::Grid serial =
      heat::run(start, steps, [](const heat::Grid& u, heat::Grid& next) { heat::serialStep(u, next, r); });
  ASSERT_NE(heat::differingCells(serial, start), 0U) << "the steps must change the grid";
  const heat::Grid collapsed =
      heat::run(start, steps, [](const heat::Grid& u, heat::Grid& next) { parallelStep(u, next, r); });
  EXPECT_EQ(heat::differingCells(collapsed, serial), 0U);
  const heat::Grid rows =
      heat::run(start, steps, [](const heat::Grid& u, heat::Grid& next) { parallelRowsStep(u, next, r); });
  EXPECT_EQ(heat::differingCells(rows, serial), 0U);
}

}  // namespace
