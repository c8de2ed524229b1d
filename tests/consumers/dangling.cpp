// Compiled by clang with -DCASE=CASE_name: each case keeps a reference, a
// span, an iterator or a view into the array that make() (or, for the md_
// cases, the grid that makeGrid()) returns, a temporary that is gone at the
// end of the statement, and clang must warn that it dangles. With -DNAMED
// the same code reads from a named array, which lives long enough, and
// must compile without a warning.
#include <bounded_array>

#include <span>

#define CASE_element 1
#define CASE_span 2
#define CASE_begin 3
#define CASE_subscript 4
#define CASE_const_at 5
#define CASE_view 6
#define CASE_section 7
#define CASE_reindexed 8
#define CASE_md_call 9
#define CASE_md_const_at 10
#define CASE_md_view 11
#define CASE_md_block 12
#define CASE_md_slice 13
#define CASE_md_reindexed 14
#define CASE_md_begin 15

bounded_array::BoundedArray make();
const bounded_array::BoundedArray makeConst();
bounded_array::BoundedMdArray<2> makeGrid();
const bounded_array::BoundedMdArray<2> makeConstGrid();

int use() {
#ifdef NAMED
  bounded_array::BoundedArray named = make();
  const bounded_array::BoundedArray namedConst = makeConst();
  bounded_array::BoundedMdArray<2> namedGrid = makeGrid();
  const bounded_array::BoundedMdArray<2> namedConstGrid = makeConstGrid();
#define SOURCE named
#define CONST_SOURCE namedConst
#define GRID namedGrid
#define CONST_GRID namedConstGrid
#else
#define SOURCE make()
#define CONST_SOURCE makeConst()
#define GRID makeGrid()
#define CONST_GRID makeConstGrid()
#endif

#if CASE == CASE_element
  const int& r = SOURCE.element(0);
  return r;
#elif CASE == CASE_span
  std::span<int> s = SOURCE.span();
  return s.front();
#elif CASE == CASE_begin
  auto it = SOURCE.begin();
  return *it;
#elif CASE == CASE_subscript
  int& r = SOURCE[0];
  return r;
#elif CASE == CASE_const_at
  const int& r = CONST_SOURCE.at(0);
  return r;
#elif CASE == CASE_view
  const bounded_array::BasicBoundedSpan<const int> v = CONST_SOURCE;
  return v.front();
#elif CASE == CASE_section
  const bounded_array::BoundedSpan v = SOURCE.section(0, 1);
  return v[0];
#elif CASE == CASE_reindexed
  const auto v = CONST_SOURCE.reindexed(5);
  return v[5];
#elif CASE == CASE_md_call
  int& r = GRID(0, 0);
  return r;
#elif CASE == CASE_md_const_at
  const int& r = CONST_GRID.at(0, 0);
  return r;
#elif CASE == CASE_md_view
  const bounded_array::BoundedMdSpan<2> v = GRID;
  return v(0, 0);
#elif CASE == CASE_md_block
  const bounded_array::BoundedMdSpan<2> v = GRID.block({0, 1}, {0, 1});
  return v(0, 0);
#elif CASE == CASE_md_slice
  const auto v = CONST_GRID.slice<1>(0);
  return v(0);
#elif CASE == CASE_md_reindexed
  const auto v = GRID.reindexed(5, 5);
  return v(5, 5);
#elif CASE == CASE_md_begin
  auto it = CONST_GRID.begin();
  return *it;
#else
#error "CASE must name one of the cases above"
#endif
}
