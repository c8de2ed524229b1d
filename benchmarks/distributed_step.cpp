// Times the distributed heat step, with the library and by hand, on the
// processes of the job: rounds that alternate the two, each round's time
// the slowest process's, and the fastest round of each kept. Prints one
// line per rank of grid: the step and the exchange alone, per step.
// Usage: mpirun -n P distributed_step [ROUNDS] [STEPS]
#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "distributed_step.hpp"

namespace {

// The time of `run` on the slowest process.
template <class Run>
double timed(Run run) {
  MPI_Barrier(MPI_COMM_WORLD);
  const double start = MPI_Wtime();
  run();
  const double elapsed = MPI_Wtime() - start;
  double slowest = 0.0;
  MPI_Allreduce(&elapsed, &slowest, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD);
  return slowest;
}

}  // namespace

int main(int argc, char* argv[]) {
  MPI_Init(&argc, &argv);
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
  const int steps = argc > 2 ? std::atoi(argv[2]) : 10;
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);
  int status = 0;
  struct Grid {
    int rank;
    int cells;
  };
  for (const Grid grid : {Grid{2, 2048}, Grid{3, 160}}) {
    const std::unique_ptr<DistributedStep> paths[] = {makeLibraryStep(grid.rank, grid.cells),
                                                      makeHandStep(grid.rank, grid.cells)};
    double step[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double exchange[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int round = 0; round < rounds; ++round) {
      for (int k = 0; k < 2; ++k) {
        const int p = (round + k) % 2;  // each goes first every other round
        step[p] = std::min(step[p], timed([&] { paths[p]->steps(steps); }) / steps);
        exchange[p] = std::min(exchange[p], timed([&] { paths[p]->exchanges(steps); }) / steps);
      }
    }
    const double sums[2] = {paths[0]->checksum(), paths[1]->checksum()};
    if (sums[0] != sums[1]) {
      status = 1;
    }
    if (rank == 0) {
      std::printf(
          "rank %d, %d^%d cells, %d processes: step library %.3f ms, hand %.3f ms, ratio %.3f; "
          "exchange library %.1f us, hand %.1f us; results %s\n",
          grid.rank, grid.cells, grid.rank, size, step[0] * 1e3, step[1] * 1e3, step[0] / step[1], exchange[0] * 1e6,
          exchange[1] * 1e6, sums[0] == sums[1] ? "equal" : "DIFFER");
    }
  }
  MPI_Finalize();
  return status;
}
