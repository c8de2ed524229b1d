// A grid of global indexes shared out over a process grid: each process
// holds an ordinary array over its block's global indexes and the ghost
// ring around it, fills the ring from its neighbours, and gathers the
// whole to one process or takes its part from one.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_DISTRIBUTED_GRID_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_DISTRIBUTED_GRID_HPP_

#include <mpi.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "datatypes.hpp"
#include "failure.hpp"
#include "halo.hpp"
#include "process_grid.hpp"

namespace bounded_array::mpi {

template <class T, std::size_t Rank, class Layout = RowMajor>
class DistributedGrid {
 public:
  using array_type = BasicBoundedArray<T, Rank, Layout>;
  using Ranges = typename ProcessGrid<Rank>::Ranges;

  // This process's part of a grid over processes.global(), every cell of
  // it, ring included, `value`. Not collective.
  explicit DistributedGrid(ProcessGrid<Rank> processes, const T& value = T{})
      : processes_(std::move(processes)),
        local_(std::apply([&value](const auto&... range) { return array_type(range..., value); }, processes_.local())),
        halo_(std::make_shared<const detail::Halo<T, Rank>>(processes_, local_)) {}

  [[nodiscard]] const ProcessGrid<Rank>& processes() const noexcept { return processes_; }

  // The array over processes().local(): u(i, j) is cell (i, j) of the
  // global grid, its block's and its ring's cells alike. It may be
  // assigned, or swapped with another of the same ranges; an exchange
  // started over an array whose ranges have changed ends the job.
  [[nodiscard]] array_type& local() noexcept { return local_; }
  [[nodiscard]] const array_type& local() const noexcept { return local_; }

  // The view of local() over the block this process owns.
  [[nodiscard]] auto owned() noexcept { return detail::blockOf(local_, processes_.owned()); }
  [[nodiscard]] auto owned() const noexcept { return detail::blockOf(local_, processes_.owned()); }

  // Fills the ghost cells of local() that lie in a neighbour's block with
  // the neighbour's values, as `ghosts` says; those past the edge of a
  // dimension that does not wrap round are the program's, and left as they
  // are. Collective over the neighbours: each calls it with the same
  // `ghosts`, and exchanges in flight over one process grid are matched in
  // the order they were started, the same on every process.
  void exchange(Ghosts ghosts = Ghosts::all) { startExchange(ghosts).finish(); }

  // The same, started: the ghost cells are filled, and the block's edge may
  // be written, once the returned exchange is finished. The block's cells
  // farther than ghostWidth() from its edge may be read and written
  // meanwhile.
  [[nodiscard]] HaloExchange<Rank> startExchange(Ghosts ghosts = Ghosts::all) {
    requireShape();
    HaloExchange<Rank> exchange;
    const MPI_Comm communicator = processes_.communicator();
    T* const first = local_.data();
    const auto wanted = [ghosts](const detail::HaloPart& part) { return ghosts == Ghosts::all || part.face; };
    for (const detail::HaloPart& part : halo_->parts()) {
      if (wanted(part)) {
        detail::check(MPI_Irecv(first + part.receiveOffset, 1, part.receive.get(), part.neighbour, part.receiveTag,
                                communicator, exchange.next()),
                      "MPI_Irecv");
      }
    }
    for (const detail::HaloPart& part : halo_->parts()) {
      if (wanted(part)) {
        detail::check(MPI_Isend(first + part.sendOffset, 1, part.send.get(), part.neighbour, part.sendTag, communicator,
                                exchange.next()),
                      "MPI_Isend");
      }
    }
    return exchange;
  }

  // On `root`: an array over processes().whole() with every process's
  // cells of it (processes().heldAt), the ring outside the global space
  // included. Elsewhere: an empty array. Collective.
  [[nodiscard]] array_type gather(int root = 0) const {
    const MPI_Comm communicator = processes_.communicator();
    const Ranges mine = processes_.heldAt(processes_.coordinates());
    if (processes_.rank() != root) {
      const auto part = detail::blockOf(local_, mine);
      const detail::Datatype type = detail::viewDatatype(part, halo_->element());
      detail::check(MPI_Send(part.data(), 1, type.get(), root, wholeTag, communicator), "MPI_Send");
      return array_type();
    }
    array_type whole = std::apply([](const auto&... range) { return array_type(range...); }, processes_.whole());
    detail::blockOf(whole, mine).assign(detail::blockOf(local_, mine));
    Transfers transfers;
    for (int rank = 0; rank < processes_.size(); ++rank) {
      if (rank != root) {
        const auto part = detail::blockOf(whole, processes_.heldAt(processes_.coordinatesOf(rank)));
        const MPI_Datatype type = transfers.add(detail::viewDatatype(part, halo_->element()));
        detail::check(MPI_Irecv(part.data(), 1, type, rank, wholeTag, communicator, transfers.request()), "MPI_Irecv");
      }
    }
    transfers.finish();
    return whole;
  }

  // The inverse of gather: each process's cells of processes().whole()
  // (processes().heldAt) are set from `whole` (an array or view of rank
  // Rank that holds them all) on `root`, which is read only there; the
  // other ghost cells are left as they are. Collective.
  template <class Whole>
  void scatter(const Whole& whole, int root = 0) {
    static_assert(Whole::rank() == Rank, "scatter reads an array or view of the grid's rank");
    const MPI_Comm communicator = processes_.communicator();
    const Ranges mine = processes_.heldAt(processes_.coordinates());
    if (processes_.rank() != root) {
      const auto part = detail::blockOf(local_, mine);
      const detail::Datatype type = detail::viewDatatype(part, halo_->element());
      detail::check(MPI_Recv(part.data(), 1, type.get(), root, wholeTag, communicator, MPI_STATUS_IGNORE), "MPI_Recv");
      return;
    }
    Transfers transfers;
    for (int rank = 0; rank < processes_.size(); ++rank) {
      if (rank != root) {
        const auto part = detail::blockOf(whole, processes_.heldAt(processes_.coordinatesOf(rank)));
        const MPI_Datatype type = transfers.add(detail::viewDatatype(part, halo_->element()));
        detail::check(MPI_Isend(part.data(), 1, type, rank, wholeTag, communicator, transfers.request()), "MPI_Isend");
      }
    }
    detail::blockOf(local_, mine).assign(detail::blockOf(whole, mine));
    transfers.finish();
  }

  friend void swap(DistributedGrid& a, DistributedGrid& b) noexcept {
    using std::swap;
    swap(a.processes_, b.processes_);
    swap(a.local_, b.local_);
    swap(a.halo_, b.halo_);
  }

 private:
  // Beyond every halo message's tag.
  static constexpr int wholeTag = detail::directionCodes<Rank>;

  // The messages of a gather or scatter and their datatypes.
  struct Transfers {
    std::vector<detail::Datatype> types;
    std::vector<MPI_Request> requests;
    MPI_Datatype add(detail::Datatype type) {
      types.push_back(std::move(type));
      return types.back().get();
    }
    MPI_Request* request() { return &requests.emplace_back(MPI_REQUEST_NULL); }
    void finish() {
      detail::check(MPI_Waitall(static_cast<int>(requests.size()), requests.data(), MPI_STATUSES_IGNORE),
                    "MPI_Waitall");
    }
  };

  void requireShape() const noexcept {
    const Ranges expected = processes_.local();
    for (std::size_t d = 0; d < Rank; ++d) {
      if (local_.range(d) != expected[d]) [[unlikely]] {
        detail::abortJob("DistributedGrid: the local array's range in dimension " + std::to_string(d + 1) +
                         " is no longer the grid's");
      }
    }
  }

  ProcessGrid<Rank> processes_;
  array_type local_;
  std::shared_ptr<const detail::Halo<T, Rank>> halo_;
};

}  // namespace bounded_array::mpi

#endif  // BOUNDED_ARRAY_MPI_DETAIL_DISTRIBUTED_GRID_HPP_
