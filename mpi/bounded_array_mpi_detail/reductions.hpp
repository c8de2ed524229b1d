// Reductions over every process: one value, and the global norms of a
// distributed grid's owned cells.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_REDUCTIONS_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_REDUCTIONS_HPP_

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "datatypes.hpp"
#include "distributed_grid.hpp"
#include "failure.hpp"

namespace bounded_array::mpi {

// `value` combined by `operation` (MPI_SUM, MPI_MAX, ...) over every process
// of `communicator`, on each of them. T has a predefined MPI datatype.
// Collective.
template <class T>
[[nodiscard]] T allReduce(const T& value, MPI_Op operation, MPI_Comm communicator) {
  const MPI_Datatype type = detail::predefinedDatatype<T>();
  static_assert(std::is_arithmetic_v<T>, "allReduce combines numbers");
  T result{};
  detail::check(MPI_Allreduce(&value, &result, 1, type, operation, communicator), "MPI_Allreduce");
  return result;
}

// The largest magnitude, the sum of magnitudes, and the square root of the
// sum of squares.
enum class Norm : std::uint8_t { max, one, two };

// The norm of the cells of the global index space, each taken once from
// the process that owns it; the same on every process. Collective. The max
// norm is exact; the others are sums in an order that depends on the
// process grid, so they may differ from one grid to another in the last
// bits.
template <class T, std::size_t Rank, class Layout>
[[nodiscard]] double norm(const DistributedGrid<T, Rank, Layout>& grid, Norm which) {
  static_assert(std::is_arithmetic_v<T>, "a norm is of numbers");
  double part = 0.0;
  for (const T& cell : grid.owned()) {
    const double magnitude = std::abs(static_cast<double>(cell));
    if (which == Norm::max) {
      part = std::max(part, magnitude);
    } else {
      part += which == Norm::one ? magnitude : magnitude * magnitude;
    }
  }
  const double total = allReduce(part, which == Norm::max ? MPI_MAX : MPI_SUM, grid.processes().communicator());
  return which == Norm::two ? std::sqrt(total) : total;
}

}  // namespace bounded_array::mpi

#endif  // BOUNDED_ARRAY_MPI_DETAIL_REDUCTIONS_HPP_
