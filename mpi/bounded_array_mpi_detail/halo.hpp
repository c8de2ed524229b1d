// The halo exchange: what each process sends to each neighbour and where
// it receives what they send, as MPI datatypes over views of its array,
// and an exchange in flight.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_HALO_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_HALO_HPP_

#include <mpi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "datatypes.hpp"
#include "failure.hpp"
#include "process_grid.hpp"

namespace bounded_array::mpi {

// Which ghost cells an exchange fills: the whole ring, corners included
// (every neighbour, 3^Rank - 1 of them), or only the faces (the 2 * Rank
// neighbours along one dimension), enough for a stencil that reads along
// the axes only.
enum class Ghosts : std::uint8_t { all, faces };

template <class T, std::size_t Rank, class Layout>
class DistributedGrid;

namespace detail {

// The neighbours' directions, numbered by their digits in base 3 (digit d
// is direction[d] + 1), which also tags their messages.
template <std::size_t Rank>
inline constexpr int directionCodes = [] {
  int count = 1;
  for (std::size_t d = 0; d < Rank; ++d) {
    count *= 3;
  }
  return count;
}();

template <std::size_t Rank>
[[nodiscard]] constexpr Direction<Rank> directionOf(int code) noexcept {
  Direction<Rank> direction{};
  for (std::size_t d = 0; d < Rank; ++d) {
    direction[d] = code % 3 - 1;
    code /= 3;
  }
  return direction;
}

// The view of `a` over `ranges`, checked as block() checks.
template <class A, std::size_t Rank>
[[nodiscard]] auto blockOf(A& a, const std::array<IndexRange, Rank>& ranges) {
  return std::apply([&a](const auto&... range) { return a.block(range...); }, ranges);
}

// One neighbour: the block edge sent to it and the ring cells its own edge
// fills, each an offset from the array's first element and a datatype.
struct HaloPart {
  int neighbour = MPI_PROC_NULL;
  int sendTag = 0;
  int receiveTag = 0;
  bool face = false;
  std::ptrdiff_t sendOffset = 0;
  std::ptrdiff_t receiveOffset = 0;
  Datatype send;
  Datatype receive;
};

// The exchange of every array of one shape over one process grid. It is
// made from the offsets and strides of such an array, and holds for any
// array of the same ranges and layout.
template <class T, std::size_t Rank>
class Halo {
 public:
  template <class Array>
  Halo(const ProcessGrid<Rank>& processes, const Array& local) : element_(elementDatatype<T>()) {
    if (processes.ghostWidth() == 0) {
      return;
    }
    for (int code = 0; code < directionCodes<Rank>; ++code) {
      const Direction<Rank> direction = directionOf<Rank>(code);
      int steps = 0;
      for (const int step : direction) {
        steps += step != 0 ? 1 : 0;
      }
      const int neighbour = steps == 0 ? MPI_PROC_NULL : processes.neighbour(direction);
      if (neighbour == MPI_PROC_NULL) {
        continue;
      }
      const auto edge = blockOf(local, processes.sent(direction));
      const auto ring = blockOf(local, processes.received(direction));
      HaloPart part;
      part.neighbour = neighbour;
      part.sendTag = code;
      part.receiveTag = directionCodes<Rank> - 1 - code;  // the opposite direction's code
      part.face = steps == 1;
      part.sendOffset = edge.data() - local.data();
      part.receiveOffset = ring.data() - local.data();
      part.send = viewDatatype(edge, element_.get());
      part.receive = viewDatatype(ring, element_.get());
      parts_.push_back(std::move(part));
    }
  }

  [[nodiscard]] MPI_Datatype element() const noexcept { return element_.get(); }
  [[nodiscard]] const std::vector<HaloPart>& parts() const noexcept { return parts_; }

 private:
  Datatype element_;
  std::vector<HaloPart> parts_;
};

}  // namespace detail

// An exchange in flight (DistributedGrid::startExchange): the ghost cells
// it fills are ready, and the cells it sends may be written again, once it
// is finished. Finished by finish() or, at the latest, when it is
// destroyed. Move-only.
template <std::size_t Rank>
class [[nodiscard]] HaloExchange {
 public:
  HaloExchange() noexcept = default;
  HaloExchange(const HaloExchange&) = delete;
  HaloExchange& operator=(const HaloExchange&) = delete;
  HaloExchange(HaloExchange&& other) noexcept : requests_(other.requests_), count_(std::exchange(other.count_, 0)) {}
  HaloExchange& operator=(HaloExchange&& other) noexcept {
    if (this != &other) {
      finish();
      requests_ = other.requests_;
      count_ = std::exchange(other.count_, 0);
    }
    return *this;
  }
  ~HaloExchange() { finish(); }

  // Waits for every message of the exchange. Does nothing once finished.
  void finish() noexcept {
    if (count_ > 0) {
      detail::check(MPI_Waitall(count_, requests_.data(), MPI_STATUSES_IGNORE), "MPI_Waitall");
      count_ = 0;
    }
  }
  [[nodiscard]] bool finished() const noexcept { return count_ == 0; }

 private:
  template <class T, std::size_t R, class Layout>
  friend class DistributedGrid;

  [[nodiscard]] MPI_Request* next() noexcept { return &requests_[static_cast<std::size_t>(count_++)]; }

  // A send and a receive per neighbour.
  std::array<MPI_Request, 2 * (detail::directionCodes<Rank> - 1)> requests_{};
  int count_ = 0;
};

}  // namespace bounded_array::mpi

#endif  // BOUNDED_ARRAY_MPI_DETAIL_HALO_HPP_
