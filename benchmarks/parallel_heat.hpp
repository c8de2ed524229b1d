// The OpenMP heat step measured two ways, each in a translation unit of its
// own: through the library's views, and by hand over raw pointers.
#ifndef BOUNDED_ARRAY_BENCHMARKS_PARALLEL_HEAT_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_PARALLEL_HEAT_HPP_

#include <bounded_array>

namespace parallel_heat {

// The cells [0, rows) x [0, columns) inside a ring of ghost cells.
using Grid = bounded_array::BasicBoundedArray<double, 2>;

// One explicit step of u's cells into next's on `threads` threads, the
// rows shared out: the reference's step with an OpenMP parallel for.
void libraryStep(const Grid& u, Grid& next, int rows, int columns, double r, int threads);

// The same with the views made once, ahead of the parallel region, and
// shared by its threads.
void librarySharedViewsStep(const Grid& u, Grid& next, int rows, int columns, double r, int threads);

// The library's step with no OpenMP, as the reference writes it.
void serialStep(const Grid& u, Grid& next, int rows, int columns, double r);

// The same over the (rows + 2) x (columns + 2) cells stored row by row,
// ring included, with the offsets written by hand.
void rawStep(const double* u, double* next, int rows, int columns, double r, int threads);

}  // namespace parallel_heat

#endif  // BOUNDED_ARRAY_BENCHMARKS_PARALLEL_HEAT_HPP_
