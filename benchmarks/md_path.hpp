// The loops of the benchmark of arrays of any rank, as tables of functions
// compiled in each path's own translation unit (with its own flags, even its
// own standard library), so that the caller cannot see into them. Only plain
// types cross this boundary.
#ifndef BOUNDED_ARRAY_BENCHMARKS_MD_PATH_HPP_
#define BOUNDED_ARRAY_BENCHMARKS_MD_PATH_HPP_

#include <cstddef>

#include "access_path.hpp"

namespace bench::md {

// The number of indexes in each dimension of an array; an array of rank 2
// uses the first two. Each dimension's range starts at lowerBound.
struct Extents {
  int n0;
  int n1;
  int n2;
};
inline constexpr int lowerBound = -1;

// One nest of loops over every index of an array, in the order that suits
// its storage: `loop` names it (rows: a row-major array, i outer, j inner;
// columns: a column-major array, j outer, i inner; block: the indexes of a
// block of a row-major array, one index in from each edge; rows3: a
// row-major array of rank 3). The sum adds every element; the write stores
// a value made from the indexes into each.
template <class T>
struct NestedPath {
  using Sum = typename Element<T>::Sum;

  const char* loop;
  const char* name;
  void* (*make)(const Extents& extents);
  void (*destroy)(void* array);
  Sum (*sum)(const void* array);
  void (*write)(void* array, int value);
};

// One step of the heat equation, next = u + r * (the 5-point Laplacian of u),
// over the interior [0, n) x [0, m) of two grids over [-1, n + 1) x
// [-1, m + 1), the ghost ring of u filled as its interior is.
struct StencilPath {
  const char* name;
  void* (*make)(int n, int m);
  void (*destroy)(void* grids);
  void (*step)(void* grids, double r);
  // Copies next over [-1, n + 1) x [-1, m + 1), row by row, to out, so
  // that the paths' results can be compared.
  void (*result)(const void* grids, double* out);
};

// The two grids of a stencil path, as each path holds them.
template <class Grid>
struct Grids {
  Grid u;
  Grid next;
};

// The step of a path whose loops L take the two grids: L::step(u, next, r).
template <class L>
void stepOf(void* grids, double r) {
  auto& both = *static_cast<typename L::Both*>(grids);
  L::step(both.u, both.next, r);
}

// The value of u at (i, j) before the first step, the same for every path.
inline double initial(int i, int j) { return static_cast<double>(((i * 7) + (j * 3)) % 11) * 0.125; }

// Sets u over [-1, n + 1) x [-1, m + 1), held row by row (m + 2) wide from
// `u`, to its values before the first step.
inline void fillInitial(double* u, int n, int m) {
  for (int i = -1; i < n + 1; ++i) {
    for (int j = -1; j < m + 1; ++j) {
      u[(static_cast<std::size_t>(i + 1) * static_cast<std::size_t>(m + 2)) + static_cast<std::size_t>(j + 1)] =
          initial(i, j);
    }
  }
}

// The paths, each in a translation unit of its own: md_raw_path.cpp (raw),
// md_bounded_path.cpp ("a(i,j)"), md_plain_path.cpp, md_shifted_path.cpp,
// md_vector_path.cpp ("vector[]"), md_vector_at_path.cpp ("vector.at"),
// md_boost_path.cpp and md_mdspan_path.cpp. A table ends with a null name.
template <class T>
const NestedPath<T>* rawNestedPaths();
template <class T>
const NestedPath<T>* boundedNestedPaths();
StencilPath rawStencilPath();
StencilPath plainStencilPath();
StencilPath shiftedStencilPath();
StencilPath vectorStencilPath();
StencilPath vectorAtStencilPath();
StencilPath boostStencilPath();
StencilPath mdspanStencilPath();

}  // namespace bench::md

#endif  // BOUNDED_ARRAY_BENCHMARKS_MD_PATH_HPP_
