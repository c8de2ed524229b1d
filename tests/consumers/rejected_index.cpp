// Compiled with -DCASE=CASE_name. Each bad_* case gives an array something that
// is not an index (a floating-point value, bool, a scoped enumerator) and
// must fail to compile with the library's own message; with -DVALID the
// same case passes an int instead and must compile, so that the index type
// is the only fault. The accepted case shows the integer types and unscoped
// enumerations that are indexes, each taken by its value, and that the
// two-bound constructor cannot be reached by copy-list-initialisation. The
// md_ cases do the same for the accessors, views and ranges of arrays and
// views of rank 2 and 3; bad_md_subscript, a[i, j], is built as C++23.
#include <bounded_array>

#include <cstddef>
#include <cstdint>
#include <type_traits>

using bounded_array::BoundedArray;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;

#define CASE_bad_element 1
#define CASE_bad_subscript 2
#define CASE_bad_at 3
#define CASE_bad_subscript_bool 4
#define CASE_bad_element_scoped_enum 5
#define CASE_bad_contains 6
#define CASE_bad_bounds 7
#define CASE_bad_count 8
#define CASE_accepted 9
#define CASE_bad_md_element 10
#define CASE_bad_md_call_bool 11
#define CASE_bad_md_at_scoped_enum 12
#define CASE_bad_md_contains 13
#define CASE_bad_md_slice 14
#define CASE_bad_md_shifted 15
#define CASE_bad_md_reindexed 16
#define CASE_bad_md_range 17
#define CASE_bad_md_view_element 18
#define CASE_bad_md_subscript 19
#define CASE_md_accepted 20

#ifdef VALID
#define INDEX(bad, valid) valid
#else
#define INDEX(bad, valid) bad
#endif

enum class Scoped { two = 2 };
enum Unscoped { minusTwo = -2, two = 2, five = 5 };

#if CASE == CASE_bad_element
int read(const BoundedArray& a) { return a.element(INDEX(2.7, 2)); }
#elif CASE == CASE_bad_subscript
int read(const BoundedArray& a) { return a[INDEX(2.7, 2)]; }
#elif CASE == CASE_bad_at
int read(const BoundedArray& a) { return a.at(INDEX(2.5F, 2)); }
#elif CASE == CASE_bad_subscript_bool
int read(const BoundedArray& a) { return a[INDEX(true, 1)]; }
#elif CASE == CASE_bad_element_scoped_enum
int read(const BoundedArray& a) { return a.element(INDEX(Scoped::two, Unscoped::two)); }
#elif CASE == CASE_bad_contains
bool read(const BoundedArray& a) { return a.contains(INDEX(1.5, 1)); }
#elif CASE == CASE_bad_bounds
BoundedArray make() { return BoundedArray(INDEX(2.5, 2), 6); }
#elif CASE == CASE_bad_count
BoundedArray make() { return BoundedArray(INDEX(6.0, 6)); }
#elif CASE == CASE_bad_md_element
int read(const BoundedMdArray<2>& a) { return a.element(INDEX(2.7, 2), 0); }
#elif CASE == CASE_bad_md_call_bool
int read(const BoundedMdArray<3>& a) { return a(0, INDEX(true, 1), 0); }
#elif CASE == CASE_bad_md_at_scoped_enum
int read(const BoundedMdArray<2>& a) { return a.at(0, INDEX(Scoped::two, Unscoped::two)); }
#elif CASE == CASE_bad_md_contains
bool read(const BoundedMdArray<2>& a) { return a.contains(INDEX(1.5F, 1), 0); }
#elif CASE == CASE_bad_md_slice
int read(const BoundedMdArray<2>& a) { return a.slice<1>(INDEX(1.0, 1))(0); }
#elif CASE == CASE_bad_md_shifted
int read(const BoundedMdArray<2>& a) { return a.shifted(a.block({0, 1}, {0, 1}), 0, INDEX(false, 0))(0, 0); }
#elif CASE == CASE_bad_md_reindexed
int read(const BoundedMdArray<2>& a) { return a.reindexed(0, INDEX(2.0, 2))(0, 2); }
#elif CASE == CASE_bad_md_range
BoundedMdArray<2> make() { return BoundedMdArray<2>({0, 2}, {INDEX(-1.5, -1), 3}); }
#elif CASE == CASE_bad_md_view_element
int read(const BoundedMdSpan<2>& a) { return a(INDEX(Scoped::two, Unscoped::two), 0); }
#elif CASE == CASE_bad_md_subscript
#if !defined(__cpp_multidimensional_subscript)
#error "built as C++23, with a[i, j]"
#endif
int read(const BoundedMdArray<2>& a) { return a[0, INDEX(0.0, 0)]; }
#elif CASE == CASE_md_accepted

// Every accessor of an array of rank 2 takes each accepted type, in either
// dimension, by its value.
constexpr bool mdAcceptsEveryIntegerType() {
  BoundedMdArray<2> a({Unscoped::minusTwo, 6L}, {0U, std::size_t{3}});
  for (const int i : a.indexes(0)) {
    for (const int j : a.indexes(1)) {
      a(i, j) = (10 * i) + j;
    }
  }
  return a.element(5L, 2U) == 52 && a(Unscoped::minusTwo, '\1') == -19 && a.at(std::size_t{3}, std::int8_t{2}) == 32 &&
         a.contains(Unscoped::five, 0L) && !a.contains(0, static_cast<std::size_t>(-1)) &&
         a.slice<0>(Unscoped::two)(1U) == 21 && a.reindexed(0U, Unscoped::two)(0, 2) == -20 &&
         a.shifted(a.block({0, 1}, {0, 1}), Unscoped::two, 1L)(0, 0) == 21;
}
static_assert(mdAcceptsEveryIntegerType());

#elif CASE == CASE_accepted

static_assert(bounded_array::IndexType<long> && bounded_array::IndexType<unsigned> &&
              bounded_array::IndexType<std::size_t> && bounded_array::IndexType<char> &&
              bounded_array::IndexType<Unscoped> && bounded_array::IndexType<std::int8_t>);
static_assert(!bounded_array::IndexType<bool> && !bounded_array::IndexType<double> &&
              !bounded_array::IndexType<float> && !bounded_array::IndexType<Scoped>);

// Every accessor and constructor, with each accepted type, reaches the
// element that the value names.
constexpr bool acceptsEveryIntegerType() {
  BoundedArray a(Unscoped::minusTwo, 6L);
  for (const int i : a.indexes()) {
    a[i] = i;
  }
  const BoundedArray counted(std::size_t{4});
  const BoundedArray fromUnsigned(2U, static_cast<std::int8_t>(9));
  return a.element(5L) == 5 && a[4U] == 4 && a.at(std::size_t{3}) == 3 && a.element('\1') == 1 &&
         a[Unscoped::five] == 5 && a.at(Unscoped::minusTwo) == -2 && a[static_cast<std::int8_t>(-1)] == -1 &&
         a.contains(Unscoped::two) && !a.contains(static_cast<std::int8_t>(-3)) && counted.upper() == 4 &&
         fromUnsigned.lower() == 2 && fromUnsigned.upper() == 9;
}
static_assert(acceptsEveryIntegerType());

// `A a = {first, last};` is copy-list-initialisation, which an explicit
// constructor does not take part in; `A a{first, last};` is direct, and
// refused too: braces alone would read as a list of elements.
template <class A>
concept CopyListFromTwoInts = requires(void (*take)(A)) { take({3, 7}); };
template <class A>
concept DirectListFromTwoInts = requires { A{3, 7}; };

// A type with a converting two-int constructor, to show that the concept
// can hold.
struct Implicit {
  Implicit(int, int) {}
};
static_assert(CopyListFromTwoInts<Implicit>);

static_assert(!CopyListFromTwoInts<BoundedArray>);
static_assert(!DirectListFromTwoInts<BoundedArray>);
static_assert(DirectListFromTwoInts<Implicit>);
static_assert(!std::is_convertible_v<int, BoundedArray> && !std::is_convertible_v<long, BoundedArray>);

#else
#error "CASE must name one of the cases above"
#endif
