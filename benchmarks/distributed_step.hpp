// The distributed heat step, measured two ways: with the library's
// distributed grid, and with flat vectors, raw offsets and hand-written
// halo code. Each is in a translation unit of its own; the driver times
// them in turn on the same job.
#ifndef BOUNDED_ARRAY_BENCHMARKS_DISTRIBUTED_STEP_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_DISTRIBUTED_STEP_HPP_

#include <memory>

// One way of stepping a grid of `cells` cells along each of its 2 or 3
// dimensions, shared out over every process of MPI_COMM_WORLD, with a
// ghost ring of one cell that holds fixed boundary values. Both ways split
// the grid alike and start from the same values.
class DistributedStep {
 public:
  DistributedStep() = default;
  DistributedStep(const DistributedStep&) = delete;
  DistributedStep& operator=(const DistributedStep&) = delete;
  DistributedStep(DistributedStep&&) = delete;
  DistributedStep& operator=(DistributedStep&&) = delete;
  virtual ~DistributedStep() = default;

  // `count` explicit steps: each exchanges the ring's faces, then updates
  // every owned cell from its neighbours along the axes.
  virtual void steps(int count) = 0;
  // `count` halo exchanges alone.
  virtual void exchanges(int count) = 0;
  // The sum of the owned cells over every process, in an order that is
  // the same for both ways.
  [[nodiscard]] virtual double checksum() const = 0;
};

std::unique_ptr<DistributedStep> makeLibraryStep(int rank, int cells);
std::unique_ptr<DistributedStep> makeHandStep(int rank, int cells);

// The start, the same on both sides: a value for every global cell.
[[nodiscard]] inline double startValue(int i, int j, int k) {
  return static_cast<double>((i * 37 + j * 11 + k * 5) % 101) / 101.0;
}

#endif  // BOUNDED_ARRAY_BENCHMARKS_DISTRIBUTED_STEP_HPP_
