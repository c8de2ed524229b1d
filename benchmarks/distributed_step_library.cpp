// The distributed heat step with the library: each process's array is
// indexed by global indexes, and the step is the serial one over the
// process's block, with the neighbours as shifted views.
#include <bounded_array_mpi>

#include <memory>
#include <utility>

#include "distributed_step.hpp"

namespace {

namespace bm = bounded_array::mpi;

// The step on the library's grids. A step refreshes the ghosts of u_, computes next_ from it over
// the owned cells and swaps the two, so u_ is the current state whenever checksum() or another
// exchange reads it.
template <std::size_t Rank>
class LibraryStep final : public DistributedStep {
 public:
  explicit LibraryStep(int cells) : processes_(MPI_COMM_WORLD, globalOf(cells), 1), u_(processes_), next_(processes_) {
    // These indexes are already global, so startValue takes them without the block offset that a
    // local index would need.
    const auto& local = u_.local();
    if constexpr (Rank == 2) {
      for (const int i : local.indexes(0)) {
        for (const int j : local.indexes(1)) {
          u_.local()(i, j) = startValue(i, j, 0);
        }
      }
    } else {
      for (const int i : local.indexes(0)) {
        for (const int j : local.indexes(1)) {
          for (const int k : local.indexes(2)) {
            u_.local()(i, j, k) = startValue(i, j, k);
          }
        }
      }
    }
    // The step writes owned cells only, so next_ must get its boundary values here, before a swap
    // makes it the source.
    next_ = u_;
  }

  void steps(int count) override {
    for (int s = 0; s < count; ++s) {
      // Must come before the update, which reads one cell beyond the block. Faces are enough, as
      // no diagonal neighbour is used.
      u_.exchange(bm::Ghosts::faces);
      step(u_.local(), next_.local(), processes_.owned());
      swap(u_, next_);
    }
  }

  void exchanges(int count) override {
    for (int s = 0; s < count; ++s) {
      u_.exchange(bm::Ghosts::faces);
    }
  }

  // Adds up this process's cells, then reduces over all of them; being collective, it has to be
  // called by every process.
  [[nodiscard]] double checksum() const override {
    double sum = 0.0;
    for (const double cell : u_.owned()) {
      sum += cell;
    }
    return bm::allReduce(sum, MPI_SUM, MPI_COMM_WORLD);
  }

 private:
  using Grid = bounded_array::BasicBoundedArray<double, Rank>;

  static std::array<bounded_array::IndexRange, Rank> globalOf(int cells) {
    std::array<bounded_array::IndexRange, Rank> global;
    // The upper bound is exclusive: 8 cells are the indexes 0 to 7.
    global.fill(bounded_array::IndexRange(0, cells));
    return global;
  }

  // The serial step over the cells `cells` of u.
  [[gnu::noinline]] static void step(const Grid& u, Grid& next,
                                     const std::array<bounded_array::IndexRange, Rank>& cells) {
    // Spreads the array into one argument per dimension, so the same line serves both ranks.
    const auto inner = std::apply([&u](const auto&... range) { return u.block(range...); }, cells);
    if constexpr (Rank == 2) {
      const double r = 0.2;
      // Each view takes the cell's own (i, j) and reads the neighbour: north(3, 5) is u(2, 5).
      const auto north = u.shifted(inner, -1, 0);
      const auto south = u.shifted(inner, 1, 0);
      const auto west = u.shifted(inner, 0, -1);
      const auto east = u.shifted(inner, 0, 1);
      // A shift of zero gives the same block, but in `next`.
      const auto out = next.shifted(inner, 0, 0);
      for (const int i : inner.indexes(0)) {
        for (const int j : inner.indexes(1)) {
          out(i, j) = inner(i, j) + r * (north(i, j) + south(i, j) + west(i, j) + east(i, j) - 4.0 * inner(i, j));
        }
      }
    } else {
      const double r = 0.1;
      const auto down = u.shifted(inner, -1, 0, 0);
      const auto up = u.shifted(inner, 1, 0, 0);
      const auto north = u.shifted(inner, 0, -1, 0);
      const auto south = u.shifted(inner, 0, 1, 0);
      const auto west = u.shifted(inner, 0, 0, -1);
      const auto east = u.shifted(inner, 0, 0, 1);
      const auto out = next.shifted(inner, 0, 0, 0);
      for (const int i : inner.indexes(0)) {
        for (const int j : inner.indexes(1)) {
          for (const int k : inner.indexes(2)) {
            out(i, j, k) = inner(i, j, k) + r * (down(i, j, k) + up(i, j, k) + north(i, j, k) + south(i, j, k) +
                                                 west(i, j, k) + east(i, j, k) - 6.0 * inner(i, j, k));
          }
        }
      }
    }
  }

  // Declared before the grids because both are constructed from it, and members are initialised in
  // declaration order.
  bm::ProcessGrid<Rank> processes_;
  bm::DistributedGrid<double, Rank> u_;
  bm::DistributedGrid<double, Rank> next_;
};

}  // namespace

std::unique_ptr<DistributedStep> makeLibraryStep(int rank, int cells) {
  if (rank == 2) {
    return std::make_unique<LibraryStep<2>>(cells);
  }
  return std::make_unique<LibraryStep<3>>(cells);
}
