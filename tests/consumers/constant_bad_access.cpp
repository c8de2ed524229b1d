// Compiled with -DCASE=CASE_name, never linked: a bad index in a constant
// expression, through operator[] or at(), must stop compilation at the
// library's failure function. With -DVALID the same case reads a valid
// index and must compile, which shows that the index is the only fault.
#include <bounded_array>

#include <cstdint>

#define CASE_subscript 1
#define CASE_subscript_wide 2
#define CASE_at 3
#define CASE_at_wide 4
#define CASE_grid 5
#define CASE_grid_at 6

#ifdef VALID
#define BAD_OR_VALID(bad, valid) valid
#else
#define BAD_OR_VALID(bad, valid) bad
#endif

// The wide cases use 2^32 + 5, which narrowed to int first would be the
// valid index 5.
#if CASE == CASE_subscript
constexpr int read() {
  const bounded_array::BoundedArray a(-2, 6);
  return a[BAD_OR_VALID(6, 5)];
}
#elif CASE == CASE_subscript_wide
constexpr int read() {
  bounded_array::BoundedArray a(-2, 6);
  return a[BAD_OR_VALID((std::int64_t{1} << 32) + 5, std::int64_t{5})];
}
#elif CASE == CASE_at
constexpr int read() {
  const bounded_array::BoundedArray a(-2, 6);
  return a.at(BAD_OR_VALID(6, 5));
}
#elif CASE == CASE_at_wide
constexpr int read() {
  bounded_array::BoundedArray a(-2, 6);
  return a.at(BAD_OR_VALID((std::int64_t{1} << 32) + 5, std::int64_t{5}));
}
#elif CASE == CASE_grid
constexpr int read() {
  const bounded_array::BoundedMdArray<3> a({-1, 2}, {-1, 2}, {0, 2});
  return a(0, BAD_OR_VALID(2, 1), 0);
}
#elif CASE == CASE_grid_at
constexpr int read() {
  const bounded_array::BoundedMdArray<2, bounded_array::ColumnMajor> a({-1, 2}, {-1, 2});
  return a.at(BAD_OR_VALID(-2, -1), 0);
}
#else
#error "CASE must name one of the cases above"
#endif

static_assert(read() == 0);
