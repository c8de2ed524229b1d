// A heat-equation-like stencil stepped on grids shared out over the
// processes of the job, compared bit for bit with the same steps on one
// array holding the whole grid. Runs under mpirun with any number of
// processes; every process runs every test, and only rank 0 prints.
#include <bounded_array_mpi>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace ba = bounded_array;
namespace bm = bounded_array::mpi;

template <std::size_t Rank>
using Ranges = std::array<ba::IndexRange, Rank>;
template <std::size_t Rank>
using Cell = std::array<int, Rank>;

// Calls visit(cell) for every cell of `box`, the last dimension fastest.
template <std::size_t Rank, class Visit>
void forEachCell(const Ranges<Rank>& box, Visit visit) {
  for (const ba::IndexRange& range : box) {
    if (range.empty()) {
      return;
    }
  }
  Cell<Rank> cell{};
  for (std::size_t d = 0; d < Rank; ++d) {
    cell[d] = box[d].lower();
  }
  for (;;) {
    visit(std::as_const(cell));
    std::size_t d = Rank;
    while (d-- > 0) {
      if (++cell[d] < box[d].upper()) {
        break;
      }
      cell[d] = box[d].lower();
      if (d == 0) {
        return;
      }
    }
  }
}

template <class A, std::size_t Rank>
decltype(auto) at(A& a, const Cell<Rank>& cell) {
  return std::apply([&a](auto... i) -> decltype(auto) { return a(i...); }, cell);
}

template <std::size_t Rank>
Ranges<Rank> widen(Ranges<Rank> ranges, int by) {
  for (ba::IndexRange& range : ranges) {
    range = ba::IndexRange(range.lower() - by, range.upper() + by);
  }
  return ranges;
}

enum class Shape : std::uint8_t { star, box };

// The offsets a stencil of `width` reads: along the axes only, or every
// cell of the cube around the centre.
template <std::size_t Rank>
std::vector<Cell<Rank>> stencil(Shape shape, int width) {
  std::vector<Cell<Rank>> offsets;
  forEachCell<Rank>(widen(Ranges<Rank>{}, width), [&](const Cell<Rank>& offset) {
    const auto away = std::count_if(offset.begin(), offset.end(), [](int k) { return k != 0; });
    if (away == 1 || (shape == Shape::box && away > 1)) {
      offsets.push_back(offset);
    }
  });
  return offsets;
}

// One step over the cells `cells` of u into next: each cell moves towards
// the mean of the cells the stencil reads.
template <std::size_t Rank, class Grid>
void step(const Grid& u, Grid& next, const Ranges<Rank>& cells, const std::vector<Cell<Rank>>& offsets) {
  const double r = 0.5 / static_cast<double>(offsets.size());
  forEachCell<Rank>(cells, [&](const Cell<Rank>& cell) {
    const double centre = at(u, cell);
    double change = 0.0;
    for (const Cell<Rank>& offset : offsets) {
      Cell<Rank> other = cell;
      for (std::size_t d = 0; d < Rank; ++d) {
        other[d] += offset[d];
      }
      change += at(u, other) - centre;
    }
    at(next, cell) = centre + r * change;
  });
}

// The start: a value per global index, the same for every index that a
// dimension that wraps round maps to the same cell.
template <std::size_t Rank>
double initial(Cell<Rank> cell, const Ranges<Rank>& global, const std::array<bool, Rank>& periodic) {
  std::uint32_t hash = 2166136261U;
  for (std::size_t d = 0; d < Rank; ++d) {
    if (periodic[d]) {
      const int extent = static_cast<int>(global[d].size());
      cell[d] = ((cell[d] - global[d].lower()) % extent + extent) % extent + global[d].lower();
    }
    hash = (hash ^ static_cast<std::uint32_t>(cell[d])) * 16777619U;
  }
  return static_cast<double>(hash % 10007U) / 10007.0;
}

struct Case {
  std::string name;
  int width;
  Shape shape;
  bool overlapped;  // startExchange, the inner cells, finish, the edge
  bool scattered;   // the start scattered from rank 0 rather than set on each process
  bool alongLast;   // every process along the last dimension rather than MPI_Dims_create's choice
  std::array<bool, 3> periodic;
};

const Case cases[] = {
    {"star_width_1", 1, Shape::star, false, false, false, {false, false, false}},
    {"star_width_2_overlapped_scattered", 2, Shape::star, true, true, false, {false, false, false}},
    {"box_width_1_periodic_overlapped", 1, Shape::box, true, false, false, {true, true, true}},
    {"box_width_1_periodic_first_along_last", 1, Shape::box, false, true, true, {true, false, false}},
    {"box_width_2_periodic_last", 2, Shape::box, false, false, false, {false, true, true}},
};

constexpr int steps = 6;

// The whole grid stepped on one array: the global space and a ring of
// `width` in every dimension, the ring refilled from the far side before
// each step along the dimensions that wrap round.
template <std::size_t Rank>
ba::BasicBoundedArray<double, Rank> serialRun(const Ranges<Rank>& global, const Case& c,
                                              const std::array<bool, Rank>& periodic) {
  using Grid = ba::BasicBoundedArray<double, Rank>;
  const Ranges<Rank> all = widen(global, c.width);
  Grid u = std::apply([](auto... range) { return Grid(range...); }, all);
  forEachCell<Rank>(all, [&](const Cell<Rank>& cell) { at(u, cell) = initial(cell, global, periodic); });
  Grid next = u;
  const auto offsets = stencil<Rank>(c.shape, c.width);
  for (int s = 0; s < steps; ++s) {
    for (std::size_t d = 0; d < Rank; ++d) {
      if (periodic[d]) {
        const int lower = global[d].lower();
        const int upper = global[d].upper();
        const auto copy = [&](int to, int from) {
          Ranges<Rank> target = all;
          Ranges<Rank> source = all;
          target[d] = ba::IndexRange(to, to + c.width);
          source[d] = ba::IndexRange(from, from + c.width);
          bm::detail::blockOf(u, target).assign(bm::detail::blockOf(u, source));
        };
        copy(lower - c.width, upper - c.width);
        copy(upper, lower);
      }
    }
    step<Rank>(u, next, global, offsets);
    swap(u, next);
  }
  return u;
}

// The cells of `owned` within `width` of its edge, as disjoint blocks.
template <std::size_t Rank>
std::vector<Ranges<Rank>> edgeBlocks(const Ranges<Rank>& owned, int width) {
  std::vector<Ranges<Rank>> blocks;
  Ranges<Rank> inner = widen(owned, -width);
  for (std::size_t d = 0; d < Rank; ++d) {
    const int lower = owned[d].lower();
    const int upper = owned[d].upper();
    Ranges<Rank> block = owned;
    for (std::size_t e = 0; e < d; ++e) {
      block[e] = inner[e];
    }
    block[d] = ba::IndexRange(lower, std::min(lower + width, upper));
    blocks.push_back(block);
    block[d] = ba::IndexRange(std::max(upper - width, lower + width), upper);
    blocks.push_back(block);
  }
  return blocks;
}

template <std::size_t Rank>
void runCase(const Ranges<Rank>& global, const Case& c) {
  std::array<bool, Rank> periodic{};
  std::copy_n(c.periodic.begin(), Rank, periodic.begin());
  int size = 0;
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  std::array<int, Rank> processes{};
  if (c.alongLast) {
    processes.fill(1);
    processes[Rank - 1] = size;
  }
  const bm::ProcessGrid<Rank> grid(MPI_COMM_WORLD, global, c.width, processes, periodic);
  const auto serial = serialRun<Rank>(global, c, periodic);

  bm::DistributedGrid<double, Rank> u(grid);
  if (c.scattered) {
    // The serial start, read on rank 0 only.
    const Ranges<Rank> all = widen(global, c.width);
    ba::BasicBoundedArray<double, Rank> start =
        std::apply([](auto... range) { return ba::BasicBoundedArray<double, Rank>(range...); }, all);
    forEachCell<Rank>(all, [&](const Cell<Rank>& cell) { at(start, cell) = initial(cell, global, periodic); });
    u.scatter(start);
  } else {
    forEachCell<Rank>(grid.local(),
                      [&](const Cell<Rank>& cell) { at(u.local(), cell) = initial(cell, global, periodic); });
  }
  bm::DistributedGrid<double, Rank> next = u;
  const auto offsets = stencil<Rank>(c.shape, c.width);
  const bm::Ghosts ghosts = c.shape == Shape::star ? bm::Ghosts::faces : bm::Ghosts::all;
  for (int s = 0; s < steps; ++s) {
    if (c.overlapped) {
      auto exchange = u.startExchange(ghosts);
      step<Rank>(u.local(), next.local(), widen(grid.owned(), -c.width), offsets);
      exchange.finish();
      for (const Ranges<Rank>& edge : edgeBlocks(grid.owned(), c.width)) {
        step<Rank>(u.local(), next.local(), edge, offsets);
      }
    } else {
      u.exchange(ghosts);
      step<Rank>(u.local(), next.local(), grid.owned(), offsets);
    }
    swap(u, next);
  }

  const auto whole = u.gather(0);
  long long differ = 0;
  if (grid.rank() == 0) {
    for (std::size_t d = 0; d < Rank; ++d) {
      EXPECT_EQ(whole.range(d), grid.whole()[d]);
    }
    forEachCell<Rank>(grid.whole(), [&](const Cell<Rank>& cell) {
      differ += std::bit_cast<std::uint64_t>(at(whole, cell)) != std::bit_cast<std::uint64_t>(at(serial, cell)) ? 1 : 0;
    });
  } else {
    EXPECT_TRUE(whole.empty());
  }
  MPI_Bcast(&differ, 1, MPI_LONG_LONG, 0, MPI_COMM_WORLD);
  EXPECT_EQ(differ, 0) << "cells that differ from the serial run on " << size << " processes";

  double serialMax = 0.0;
  double serialSquares = 0.0;
  forEachCell<Rank>(global, [&](const Cell<Rank>& cell) {
    serialMax = std::max(serialMax, std::abs(at(serial, cell)));
    serialSquares += at(serial, cell) * at(serial, cell);
  });
  EXPECT_EQ(bm::norm(u, bm::Norm::max), serialMax);
  EXPECT_NEAR(bm::norm(u, bm::Norm::two), std::sqrt(serialSquares), 1e-12 * std::sqrt(serialSquares));
}

const Ranges<2> global2{{{-3, 14}, {2, 21}}};
const Ranges<3> global3{{{-2, 9}, {0, 10}, {5, 18}}};

class Rank2 : public testing::TestWithParam<Case> {};
class Rank3 : public testing::TestWithParam<Case> {};

TEST_P(Rank2, MatchesTheSerialGridBitForBit) { runCase<2>(global2, GetParam()); }
TEST_P(Rank3, MatchesTheSerialGridBitForBit) { runCase<3>(global3, GetParam()); }

const auto caseName = [](const testing::TestParamInfo<Case>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Heat, Rank2, testing::ValuesIn(cases), caseName);
INSTANTIATE_TEST_SUITE_P(Heat, Rank3, testing::ValuesIn(cases), caseName);

// The blocks tile the global space, each cell owned once, their extents
// along a dimension at most one apart; each process's array is its block
// and the ring.
template <std::size_t Rank>
void checkTiling(const Ranges<Rank>& global) {
  const bm::ProcessGrid<Rank> grid(MPI_COMM_WORLD, global, 2);
  auto owners = std::apply([](auto... range) { return ba::BasicBoundedArray<int, Rank>(range...); }, global);
  std::array<std::size_t, Rank> smallest{};
  std::array<std::size_t, Rank> largest{};
  smallest.fill(static_cast<std::size_t>(-1));
  for (int rank = 0; rank < grid.size(); ++rank) {
    const Ranges<Rank> block = grid.ownedAt(grid.coordinatesOf(rank));
    forEachCell<Rank>(block, [&](const Cell<Rank>& cell) { ++at(owners, cell); });
    for (std::size_t d = 0; d < Rank; ++d) {
      smallest[d] = std::min(smallest[d], block[d].size());
      largest[d] = std::max(largest[d], block[d].size());
    }
  }
  EXPECT_TRUE(std::ranges::all_of(owners, [](int count) { return count == 1; }));
  for (std::size_t d = 0; d < Rank; ++d) {
    EXPECT_LE(largest[d] - smallest[d], 1U) << "dimension " << d;
  }
  bm::DistributedGrid<float, Rank> u(grid, 1.5F);
  for (std::size_t d = 0; d < Rank; ++d) {
    EXPECT_EQ(u.local().range(d), ba::IndexRange(grid.owned()[d].lower() - 2, grid.owned()[d].upper() + 2));
  }
  EXPECT_EQ(bm::allReduce(u.owned().size(), MPI_SUM, MPI_COMM_WORLD), owners.size());
}

TEST(Decomposition, BlocksTileTheGlobalSpace) {
  checkTiling<2>(global2);
  checkTiling<3>(global3);
}

// After an exchange of the whole ring, every cell of every process's array
// holds the value of its global cell, in either storage order: the cells
// inside the global space (across a wrapping edge too) from the
// neighbours, the ring beyond a non-wrapping edge as the program set it.
// Gathered, the whole is the same values.
template <class Layout>
void checkRingFilled() {
  const Ranges<3> global{{{-3, 9}, {0, 10}, {4, 15}}};
  const std::array<bool, 3> periodic{false, true, false};
  const bm::ProcessGrid<3> grid(MPI_COMM_WORLD, global, 2, {}, periodic);
  bm::DistributedGrid<double, 3, Layout> u(grid);
  const auto insideGlobal = [&](const Cell<3>& cell) {
    for (std::size_t d = 0; d < 3; ++d) {
      if (!periodic[d] && !global[d].contains(cell[d])) {
        return false;
      }
    }
    return true;
  };
  const Ranges<3> owned = grid.owned();
  forEachCell<3>(grid.local(), [&](const Cell<3>& cell) {
    const bool mine = owned[0].contains(cell[0]) && owned[1].contains(cell[1]) && owned[2].contains(cell[2]);
    at(u.local(), cell) = mine || !insideGlobal(cell) ? initial(cell, global, periodic) : -1.0;
  });
  u.exchange(bm::Ghosts::all);
  long long wrong = 0;
  forEachCell<3>(grid.local(),
                 [&](const Cell<3>& cell) { wrong += at(u.local(), cell) != initial(cell, global, periodic) ? 1 : 0; });
  EXPECT_EQ(wrong, 0) << "cells of rank " << grid.rank() << "'s array that the exchange left wrong";
  const auto whole = u.gather(0);
  if (grid.rank() == 0) {
    long long differ = 0;
    forEachCell<3>(grid.whole(),
                   [&](const Cell<3>& cell) { differ += at(whole, cell) != initial(cell, global, periodic) ? 1 : 0; });
    EXPECT_EQ(differ, 0) << "gathered cells that differ";
  }
}

TEST(Exchange, FillsTheWholeRingInEitherStorageOrder) {
  checkRingFilled<ba::RowMajor>();
  checkRingFilled<ba::ColumnMajor>();
}

// What no decomposition can hold is refused on every process alike,
// before any communicator is made.
TEST(Decomposition, RefusesWhatNoBlockCanHold) {
  int size = 0;
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  const int wide = 8 * size;
  struct Refused {
    const char* what = "";
    Ranges<2> global{};
    int width = 0;
    std::array<int, 2> processes{};
    std::array<bool, 2> periodic{};
  };
  const Refused refused[] = {
      {"a negative ring", {{{0, wide}, {0, wide}}}, -1, {0, 0}, {false, false}},
      {"counts that do not divide the size", {{{0, wide}, {0, wide}}}, 1, {size + 1, 0}, {false, false}},
      {"more processes than indexes", {{{0, wide}, {0, size - 1}}}, 1, {1, size}, {false, false}},
      {"a block narrower than the ring", {{{0, 3}, {0, wide}}}, 4, {1, size}, {true, false}},
      {"a ring beyond int", {{{INT_MIN, INT_MIN + 4}, {0, wide}}}, 1, {1, size}, {false, false}},
  };
  for (const Refused& r : refused) {
    EXPECT_THROW((bm::ProcessGrid<2>(MPI_COMM_WORLD, r.global, r.width, r.processes, r.periodic)),
                 std::invalid_argument)
        << r.what;
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  MPI_Init(&argc, &argv);
  bm::installAbortHandlers();
  testing::InitGoogleTest(&argc, argv);
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  if (rank != 0) {
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
  }
  const int failed = RUN_ALL_TESTS() != 0 ? 1 : 0;
  const int anyFailed = bm::allReduce(failed, MPI_MAX, MPI_COMM_WORLD);
  MPI_Finalize();
  return anyFailed;
}
