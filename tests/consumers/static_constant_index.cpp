// Compiled with -DCASE=CASE_name. Each case reads a constant index that is
// outside a static range, which must not compile, outside constant
// evaluation as well; with -DVALID the same case reads an index inside it
// and must compile, so that the index is the only fault.
#include <bounded_array>

using bounded_array::BoundedArrayOf;
using bounded_array::Bounds;
using bounded_array::DynamicRange;
using bounded_array::StaticRange;

#define CASE_table_above 1
#define CASE_table_below 2
#define CASE_kernel_column 3
#define CASE_mixed_static_dimension 4
#define CASE_view 5

using Table = BoundedArrayOf<int, StaticRange<-2, 6>>;
using Kernel = BoundedArrayOf<double, Bounds<StaticRange<-1, 2>, StaticRange<-1, 2>>>;
using Grid = BoundedArrayOf<double, Bounds<DynamicRange, StaticRange<-1, 9>>>;

#ifdef VALID
constexpr int kAbove = 5;
constexpr int kBelow = -2;
constexpr int kColumn = 1;
constexpr int kGridColumn = 8;
#else
constexpr int kAbove = 6;
constexpr int kBelow = -3;
constexpr int kColumn = 2;
constexpr int kGridColumn = 9;
#endif

double read(Table& table, Kernel& kernel, Grid& grid) {
#if CASE == CASE_table_above
  (void)kernel, (void)grid;
  return table.element<kAbove>();
#elif CASE == CASE_table_below
  (void)kernel, (void)grid;
  return table.element<kBelow>();
#elif CASE == CASE_kernel_column
  (void)table, (void)grid;
  return kernel.element<0, kColumn>();
#elif CASE == CASE_mixed_static_dimension
  (void)table, (void)kernel;
  return grid.element<0, kGridColumn>();
#elif CASE == CASE_view
  (void)kernel, (void)grid;
  const bounded_array::BoundedSpanOf<int, StaticRange<-2, 6>> view = table;
  return view.element<kAbove>();
#endif
}
