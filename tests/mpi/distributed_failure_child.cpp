// A job in which one process fails while the others wait for it in a
// barrier that it never reaches: without an end to the whole job, they
// would wait for ever. Usage: distributed_failure_child <what> <rank>, with
// <what> one of
//   index    a bad index into the process's array
//   mpi      an MPI call with a bad rank on MPI_COMM_WORLD
//   library  a gather to a bad root, on a grid whose communicator returns
//            its errors
#include <bounded_array_mpi>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace bm = bounded_array::mpi;

int main(int argc, char* argv[]) try {
  MPI_Init(&argc, &argv);
  bm::installAbortHandlers();
  if (argc != 3) {
    std::fputs("usage: distributed_failure_child index|mpi|library <rank>\n", stderr);
    return 2;
  }
  const std::string_view what = argv[1];
  const int failing = std::atoi(argv[2]);
  int rank = 0;
  int size = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  MPI_Comm_size(MPI_COMM_WORLD, &size);

  MPI_Comm returning = MPI_COMM_NULL;
  MPI_Comm_dup(MPI_COMM_WORLD, &returning);
  MPI_Comm_set_errhandler(returning, MPI_ERRORS_RETURN);
  const bm::ProcessGrid<2> processes(what == "library" ? returning : MPI_COMM_WORLD, {{{0, 12}, {-4, 8}}}, 1);
  bm::DistributedGrid<double, 2> u(processes, 1.0);
  u.exchange();
  if (rank == failing) {
    const int i = processes.owned()[0].upper();
    const int j = processes.owned()[1].upper() + 1;
    if (what == "index") {
      u.local()(i, j) = 2.0;  // one past the ring in dimension 2
    } else if (what == "mpi") {
      const int value = 0;
      MPI_Send(&value, 1, MPI_INT, size + 5, 0, MPI_COMM_WORLD);
    } else if (what == "library") {
      (void)u.gather(size + 5);
    }
    std::fputs("the failure did not end the job\n", stderr);
    return 3;
  }
  MPI_Barrier(MPI_COMM_WORLD);
  MPI_Comm_free(&returning);
  MPI_Finalize();
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 2;
}
