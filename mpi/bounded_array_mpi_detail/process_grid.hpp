// The decomposition of a global index space over a Cartesian grid of
// processes: which block of global indexes each process owns, the width
// of the ghost ring around it, and who its neighbours are.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_PROCESS_GRID_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_PROCESS_GRID_HPP_

#include <mpi.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "datatypes.hpp"
#include "failure.hpp"

namespace bounded_array::mpi {

// One step to a neighbour per dimension: -1 (towards lower indexes), 0 or 1.
template <std::size_t Rank>
using Direction = std::array<int, Rank>;

template <std::size_t Rank>
class ProcessGrid {
  static_assert(Rank >= 1, "a process grid has at least one dimension");

 public:
  using Ranges = std::array<IndexRange, Rank>;
  using Coordinates = std::array<int, Rank>;

  // Splits `global` into blocks over a Cartesian grid of all the processes
  // of `communicator`, `processes[d]` along dimension d (0: chosen by
  // MPI_Dims_create), each block with a ghost ring `ghostWidth` cells
  // wide; dimension d wraps round when `periodic[d]`. Collective: every
  // process of `communicator` calls it with the same arguments. Throws
  // std::invalid_argument (on every process alike) when the processes do
  // not multiply to the communicator's size, when a block would be empty,
  // when a block with neighbours along a dimension is narrower than the
  // ring, or when the ring takes an index beyond int.
  ProcessGrid(MPI_Comm communicator, const Ranges& global, int ghostWidth, Coordinates processes = {},
              std::array<bool, Rank> periodic = {})
      : state_(std::make_shared<const State>(communicator, global, ghostWidth, processes, periodic)) {}

  // The Cartesian communicator the grid's messages use; its ranks are
  // those of the communicator it was made from.
  [[nodiscard]] MPI_Comm communicator() const noexcept { return state_->communicator.get(); }
  [[nodiscard]] int rank() const noexcept { return state_->rank; }
  [[nodiscard]] int size() const noexcept { return state_->size; }
  [[nodiscard]] const Ranges& global() const noexcept { return state_->global; }
  [[nodiscard]] int ghostWidth() const noexcept { return state_->ghostWidth; }
  [[nodiscard]] const Coordinates& processes() const noexcept { return state_->processes; }
  [[nodiscard]] const std::array<bool, Rank>& periodic() const noexcept { return state_->periodic; }
  [[nodiscard]] const Coordinates& coordinates() const noexcept { return state_->coordinates; }

  // The grid coordinates of process `rank`.
  [[nodiscard]] Coordinates coordinatesOf(int rank) const {
    Coordinates at{};
    detail::check(MPI_Cart_coords(communicator(), rank, static_cast<int>(Rank), at.data()), "MPI_Cart_coords");
    return at;
  }

  // The block of global indexes that the process at `at` owns. Along each
  // dimension the blocks are consecutive, and their extents differ by at
  // most one, the first ones the larger.
  [[nodiscard]] Ranges ownedAt(const Coordinates& at) const noexcept {
    Ranges owned;
    for (std::size_t d = 0; d < Rank; ++d) {
      owned[d] = blockOf(global()[d], processes()[d], at[d]);
    }
    return owned;
  }
  // This process's block.
  [[nodiscard]] Ranges owned() const noexcept { return ownedAt(coordinates()); }

  // The ranges of this process's array: its block and the ring around it.
  [[nodiscard]] Ranges local() const noexcept {
    Ranges local = owned();
    for (IndexRange& range : local) {
      range = IndexRange(range.lower() - ghostWidth(), range.upper() + ghostWidth());
    }
    return local;
  }

  // The global index space with the ring outside it along each dimension
  // that does not wrap round: the cells of every process's array, each
  // once. What gather returns and scatter reads.
  [[nodiscard]] Ranges whole() const noexcept {
    Ranges whole = global();
    for (std::size_t d = 0; d < Rank; ++d) {
      if (!periodic()[d]) {
        whole[d] = IndexRange(whole[d].lower() - ghostWidth(), whole[d].upper() + ghostWidth());
      }
    }
    return whole;
  }

  // The part of whole() that process at `at` holds and no other does: its
  // block, and the ring where the block meets the edge of a dimension that
  // does not wrap round.
  [[nodiscard]] Ranges heldAt(const Coordinates& at) const noexcept {
    Ranges held = ownedAt(at);
    for (std::size_t d = 0; d < Rank; ++d) {
      const bool first = at[d] == 0;
      const bool last = at[d] == processes()[d] - 1;
      if (!periodic()[d]) {
        held[d] = IndexRange(held[d].lower() - (first ? ghostWidth() : 0), held[d].upper() + (last ? ghostWidth() : 0));
      }
    }
    return held;
  }

  // The rank of the neighbour one block away in `direction`, or
  // MPI_PROC_NULL past the edge of a dimension that does not wrap round.
  [[nodiscard]] int neighbour(const Direction<Rank>& direction) const {
    Coordinates at = coordinates();
    for (std::size_t d = 0; d < Rank; ++d) {
      at[d] += direction[d];
      if (at[d] < 0 || at[d] >= processes()[d]) {
        if (!periodic()[d]) {
          return MPI_PROC_NULL;
        }
        at[d] = (at[d] + processes()[d]) % processes()[d];
      }
    }
    int rank = MPI_PROC_NULL;
    detail::check(MPI_Cart_rank(communicator(), at.data(), &rank), "MPI_Cart_rank");
    return rank;
  }

  // The cells this process sends to its neighbour in `direction`
  // (sent(direction)), and those of its ring that the neighbour's cells
  // fill (received(direction)): along each dimension d where direction[d]
  // is not 0, the block's edge of the ring's width, or the ring beside it;
  // along the others, the cells it holds (heldAt), so that the ring beyond
  // a dimension that does not wrap round is carried on too.
  [[nodiscard]] Ranges sent(const Direction<Rank>& direction) const noexcept { return facing(direction, false); }
  [[nodiscard]] Ranges received(const Direction<Rank>& direction) const noexcept { return facing(direction, true); }

 private:
  [[nodiscard]] Ranges facing(const Direction<Rank>& direction, bool ring) const noexcept {
    const Ranges block = owned();
    Ranges ranges = heldAt(coordinates());
    const int w = ghostWidth();
    for (std::size_t d = 0; d < Rank; ++d) {
      const int lower = block[d].lower();
      const int upper = block[d].upper();
      if (direction[d] < 0) {
        ranges[d] = ring ? IndexRange(lower - w, lower) : IndexRange(lower, lower + w);
      } else if (direction[d] > 0) {
        ranges[d] = ring ? IndexRange(upper, upper + w) : IndexRange(upper - w, upper);
      }
    }
    return ranges;
  }

  [[nodiscard]] static IndexRange blockOf(const IndexRange& global, int count, int at) noexcept {
    const auto extent = static_cast<int>(global.size());
    const int base = extent / count;
    const int extra = extent % count;
    const int lower = global.lower() + (at * base) + std::min(at, extra);
    return {lower, lower + base + (at < extra ? 1 : 0)};
  }

  struct State {
    State(MPI_Comm parent, const Ranges& globalRanges, int width, Coordinates counts, std::array<bool, Rank> wraps)
        : global(globalRanges), ghostWidth(width), processes(counts), periodic(wraps) {
      detail::check(MPI_Comm_size(parent, &size), "MPI_Comm_size");
      refuseUnless(width >= 0, "the ghost ring's width is negative");
      long long product = 1;
      for (const int count : counts) {
        refuseUnless(count >= 0, "a count of processes is negative");
        product *= count == 0 ? 1 : count;
      }
      refuseUnless(product <= size && size % product == 0,
                   "the counts of processes do not divide the communicator's size " + std::to_string(size));
      detail::check(MPI_Dims_create(size, static_cast<int>(Rank), processes.data()), "MPI_Dims_create");
      for (std::size_t d = 0; d < Rank; ++d) {
        const auto extent = static_cast<long long>(global[d].size());
        const bool neighbours = processes[d] > 1 || periodic[d];
        refuseUnless(extent >= processes[d],
                     "dimension " + std::to_string(d) + " has fewer indexes than processes along it");
        refuseUnless(!neighbours || extent / processes[d] >= width,
                     "a block along dimension " + std::to_string(d) + " is narrower than the ghost ring");
        refuseUnless(static_cast<long long>(global[d].lower()) - width >= INT_MIN &&
                         static_cast<long long>(global[d].upper()) + width <= INT_MAX,
                     "the ghost ring takes an index beyond int");
      }
      std::array<int, Rank> wrapFlags{};
      for (std::size_t d = 0; d < Rank; ++d) {
        wrapFlags[d] = periodic[d] ? 1 : 0;
      }
      // Ranks stay those of `parent`, so that a root or a rank in a report
      // means the process the program knows by it.
      MPI_Comm cartesian = MPI_COMM_NULL;
      detail::check(MPI_Cart_create(parent, static_cast<int>(Rank), processes.data(), wrapFlags.data(), 0, &cartesian),
                    "MPI_Cart_create");
      communicator = detail::Communicator(cartesian);
      detail::check(MPI_Comm_rank(cartesian, &rank), "MPI_Comm_rank");
      detail::check(MPI_Cart_coords(cartesian, rank, static_cast<int>(Rank), coordinates.data()), "MPI_Cart_coords");
    }

    static void refuseUnless(bool holds, const std::string& what) {
      if (!holds) {
        throw std::invalid_argument("ProcessGrid: " + what);
      }
    }

    Ranges global;
    int ghostWidth;
    Coordinates processes;
    std::array<bool, Rank> periodic;
    int size = 0;
    int rank = 0;
    Coordinates coordinates{};
    detail::Communicator communicator;
  };

  std::shared_ptr<const State> state_;
};

}  // namespace bounded_array::mpi

#endif  // BOUNDED_ARRAY_MPI_DETAIL_PROCESS_GRID_HPP_
