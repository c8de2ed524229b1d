// Compiled to an object, optimised, under the strictest warnings each
// compiler has, as errors, with the header on the user's include path (not a
// system one): a user who builds this way must see nothing from the library.
// It uses every public operation, with several index types, so that every
// template the header has is instantiated here. The values come from argc so
// that the optimiser keeps the code it warns about.
#include <bounded_array>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <list>
#include <numeric>
#include <ranges>
#include <span>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>
#if defined(__cpp_lib_format)
#include <format>
#endif

namespace {

using bounded_array::BasicBoundedArray;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedArray;
using bounded_array::BoundedSpan;
using bounded_array::IndexError;
using bounded_array::IndexType;
using bounded_array::IndexValue;
using bounded_array::IndexView;
using bounded_array::LocatedIndex;
using bounded_array::Violation;
using bounded_array::ViolationHandler;

// Without a fixed underlying type, an enumeration from -2 to 5 can hold the values -8 to 7, so the
// casts of `n` to `Slot` below are defined only while `n` lies in that range.
enum Slot { slotFirst = -2, slotLast = 5 };

// `const short` is in the list because a deduced template argument can carry a qualifier, and the
// concept must accept it all the same.
static_assert(IndexType<int> && IndexType<long> && IndexType<unsigned> && IndexType<std::size_t> && IndexType<Slot> &&
              IndexType<const short> && IndexType<std::int8_t>);
// Both types convert to int implicitly, so a plain int parameter would take them. The concept has
// to turn them away by type.
static_assert(!IndexType<bool> && !IndexType<double>);
// Iterators are required to be raw pointers, so replacing them with a class type would stop the
// build here.
static_assert(std::is_same_v<BoundedArray::value_type, int> && std::is_same_v<BoundedArray::index_type, int> &&
              std::is_same_v<BoundedArray::size_type, std::size_t> &&
              std::is_same_v<BoundedArray::difference_type, std::ptrdiff_t> &&
              std::is_same_v<BoundedArray::reference, int&> &&
              std::is_same_v<BoundedArray::const_reference, const int&> &&
              std::is_same_v<BoundedArray::pointer, int*> && std::is_same_v<BoundedArray::const_pointer, const int*> &&
              std::is_same_v<BoundedArray::iterator, int*> &&
              std::is_same_v<BoundedArray::const_iterator, const int*> &&
              std::is_same_v<BoundedArray::reverse_iterator, std::reverse_iterator<int*>> &&
              std::is_same_v<BoundedArray::const_reverse_iterator, std::reverse_iterator<const int*>>);

// A violation handler that does not return: `std::_Exit` ends the process without running
// destructors or atexit functions. The status is 2 when the violation gave a message and 3 when
// the message was empty, so the text is really used.
[[noreturn]] void quitQuietly(const Violation& violation) {
  const std::string line = violation.message();
  std::_Exit(line.empty() ? 3 : 2);
}

// Every accessor, on a mutable and on a const array of `T`, with the index
// types a caller may have to hand.
template <class T>
std::size_t readEveryWay(BasicBoundedArray<T>& a, const BasicBoundedArray<T>& c, int n) {
  const long wideIndex = n;
  const auto unsignedIndex = static_cast<unsigned>(n);
  const auto sizeIndex = static_cast<std::size_t>(n);
  const auto shortIndex = static_cast<short>(n);
  const auto tinyIndex = static_cast<std::int8_t>(n);
  const auto longLongIndex = static_cast<long long>(n);
  const auto slot = static_cast<Slot>(n);

  // Counts the comparisons that hold. Given two names for one array, and an in-range `n` that also
  // fits in `std::int8_t`, the six address pairs and the `contains` line each add 1 and the result
  // is 7. For two separate arrays the addresses differ.
  std::size_t seen = 0;
  seen += &a.element(n) == &c.element(wideIndex) ? 1U : 0U;
  seen += &a.element(unsignedIndex) == &c.element(sizeIndex) ? 1U : 0U;
  seen += &a[shortIndex] == &c[tinyIndex] ? 1U : 0U;
  seen += &a[longLongIndex] == &c[slot] ? 1U : 0U;
  seen += &a.at(n) == &c.at(sizeIndex) ? 1U : 0U;
  seen += &a.at(slot) == &c.at(wideIndex) ? 1U : 0U;
  // 2^40 has 32 zero low bits, so an index narrowed to int before the check would become 0 and
  // could pass as valid. `contains` must judge the full value.
  seen += a.contains(n) && c.contains(sizeIndex) && a.contains(slot) && !a.contains(std::int64_t{1} << 40) ? 1U : 0U;
  return seen;
}

// Fills `a` with i * n and walks it through the index view, the six iterator pairs and the spans.
// `c` is the same array, so writes through `a` show in reads through `c`.
std::size_t walkEveryWay(BoundedArray& a, int n) {
  const BoundedArray& c = a;
  for (const int i : a.indexes()) {
    a[i] = i * n;
  }
  const IndexView view = c.indexes();
  // A sized view: its size is the difference type in some standard
  // libraries and unsigned in others.
  std::size_t walked = static_cast<std::size_t>(view.size()) + (view.empty() ? 0U : 1U);
  for (auto i = view.begin(); i != view.end(); ++i) {
    walked += c.contains(*i) ? 1U : 0U;
  }
  walked += static_cast<std::size_t>(std::ranges::distance(view.begin(), view.end()));

  // Each of the six ranges covers the same elements, so `sum` is six times their total. For the
  // range [-2, 2) and n = 2 the elements are -4, -2, 0 and 2, which total -4, and `sum` is -24.
  const int sum = std::accumulate(a.begin(), a.end(), 0) + std::accumulate(c.begin(), c.end(), 0) +
                  std::accumulate(c.cbegin(), c.cend(), 0) + std::accumulate(a.rbegin(), a.rend(), 0) +
                  std::accumulate(c.rbegin(), c.rend(), 0) + std::accumulate(c.crbegin(), c.crend(), 0);
  const std::span<int> mutableSpan = a.span();
  const std::span<const int> constSpan = c.span();
  int* const first = a.data();
  const int* const constFirst = c.data();
  // `c` refers to `a`, so the two data pointers are equal and add 1.
  walked += mutableSpan.size() + constSpan.size() + (first == constFirst ? 1U : 0U);
  for (int& element : a) {
    element += sum;
  }
  for (const int element : c) {
    // Every element has just grown by `sum`, so only those that were 0 before match. With a
    // non-zero `n` that is the element at index 0, if the range has one.
    walked += element == sum ? 1U : 0U;
  }
  return walked;
}

std::size_t buildEveryWay(int n) {
  const long wide = n;
  const auto count = static_cast<unsigned>(n);
  const auto size = static_cast<std::size_t>(n);
  const auto slot = static_cast<Slot>(n);

  BoundedArray empty;
  // Not const, unlike its neighbours, because it is moved from and then given a new value below.
  BoundedArray byInt(n);
  const BoundedArray byLong(wide);
  const BoundedArray byUnsigned(count);
  const BoundedArray bySize(size);
  const BoundedArray bySlot(slot);
  BoundedArray fromInts(-n, n);
  const BoundedArray fromMixed(wide, count);
  const BoundedArray fromSizes(size, size + size);
  const BoundedArray fromSlots(slotFirst, slot);
  const BoundedArray fromSlotAndInt(slotFirst, n);

  BoundedArray copied(fromInts);
  BoundedArray moved(std::move(copied));
  // `copied` was moved from on the line above. Assigning to it gives it a known value again before
  // the loop below reads it; `byInt` is treated the same way two lines on.
  copied = fromMixed;
  moved = std::move(byInt);
  byInt = BoundedArray(n, n + 3);
  // The member swap and the free swap are both used, and afterwards names and contents no longer
  // agree: `empty` ends with the range [-n, n) that `fromInts` was built with, and that is what
  // `walkEveryWay` walks.
  empty.swap(moved);
  swap(empty, fromInts);

  std::size_t total = readEveryWay(fromInts, fromSizes, n) + walkEveryWay(empty, n);
  // Pointers to const keep the list from copying arrays and make the loop use the const members.
  // An array added above should be added here too, so that its bounds are read.
  const std::initializer_list<const BoundedArray*> arrays = {
      &byInt,     &byLong,    &byUnsigned,     &bySize, &bySlot, &fromInts, &fromMixed,
      &fromSizes, &fromSlots, &fromSlotAndInt, &copied, &moved,  &empty};
  for (const BoundedArray* array : arrays) {
    total += array->size() + static_cast<std::size_t>(array->upper() - array->lower()) + (array->empty() ? 1U : 0U);
  }
  // Both pairs have equal bounds, [0, n) and [-2, n), and untouched zero elements, so each
  // comparison adds 1 although the bounds came from different index types.
  total += (byLong == byUnsigned ? 1U : 0U) + (fromSlots == fromSlotAndInt ? 1U : 0U);
  return total;
}

// Strings have their own copy, move and destruction, so this instantiates the array's storage and
// assignment code for elements that cannot be handled as plain bytes.
std::size_t classElements(int n) {
  BasicBoundedArray<std::string> words(-n, n);
  const BasicBoundedArray<std::string>& constWords = words;
  for (const int i : words.indexes()) {
    words[i] = std::to_string(i);
  }
  BasicBoundedArray<std::string> copy(words);
  // Changes "0" to "0!" in the copy only. The altered contents travel through the moves and end in
  // `moved` after the swap, so `words == moved` below is false.
  copy.element(0) += "!";
  BasicBoundedArray<std::string> moved(std::move(copy));
  copy = moved;
  copy = std::move(moved);
  swap(copy, moved);
  // `std::distance` needs both arguments to have one type, so this also requires `rbegin()` of a
  // const array to return the same iterator type as `crend()`.
  std::size_t total = readEveryWay(words, constWords, n) + (words == moved ? 1U : 0U) + constWords.at(0).size() +
                      constWords.span().size() + words.span().size() +
                      static_cast<std::size_t>(std::distance(constWords.rbegin(), constWords.crend()));
  for (const std::string& word : constWords) {
    total += word.size();
  }
  return total;
}

std::size_t reportEveryWay(int n) {
  const IndexValue value = IndexValue::of(-n);
  // 2^63 is one more than the largest `std::int64_t`, while `-n` is negative, so an `IndexValue`
  // has to tell apart values that no single 64-bit integer type covers.
  const IndexValue huge = IndexValue::of(std::uint64_t{1} << 63);
  // For n = 1 this is 1099511627776, too large for int, so `fitsInInt()` is false below.
  // `narrow()` is therefore called on `here`, which holds plain `n`.
  const LocatedIndex located(std::int64_t{n} << 40);
  const LocatedIndex here(n);
  const Violation violation{located.value(), here.narrow(), n + 2, here.where()};

  std::size_t total = violation.message().size() + (value == -n ? 1U : 0U) + (value == huge ? 1U : 0U) +
                      (located.fitsInInt() ? 1U : 0U) + (located.wide() == huge ? 1U : 0U) + here.where().line() +
                      (value.negative ? 1U : 0U) + static_cast<std::size_t>(value.magnitude);

  // Setting a handler returns the one before it. That one is put back before the bad access below,
  // so `quitQuietly` is not left installed for the rest of the program.
  const ViolationHandler previous = bounded_array::setViolationHandler(&quitQuietly);
  total += bounded_array::violationHandler() == &quitQuietly ? 1U : 0U;
  bounded_array::setViolationHandler(previous);

  const BoundedArray a(-2, n);
  try {
    // The index is one past the upper bound, so `at()` throws and the addition does not happen;
    // the handler below adds to `total` instead. For n = 1 the range is [-2, 1), the index is 2,
    // and the error reports upper bound 1.
    total += static_cast<std::size_t>(a.at(n + 1));
  } catch (const IndexError& error) {
    total += std::string(error.what()).size() + error.where().line() + static_cast<std::size_t>(error.upper()) +
             (error.index() == n + 1 ? 1U : 0U) + (error.lower() == -2 ? 1U : 0U);
  }
  return total;
}

// Every operation of a view of `T`, through a view of const elements as a
// function that takes one sees it.
template <class T>
std::size_t readView(BasicBoundedSpan<const T> view, int n) {
  // The parameter is a view, and template deduction does not look through the conversion from an
  // array, so callers name the element type, as in `readView<int>(a, n)`.
  std::size_t total = view.size() + static_cast<std::size_t>(view.upper() - view.lower()) + (view.empty() ? 1U : 0U);
  for (const int i : view.indexes()) {
    total +=
        &view[i] == &view.element(static_cast<long>(i)) && &view.at(static_cast<std::size_t>(i)) == &view[i] ? 1U : 0U;
  }
  const BasicBoundedSpan<const T> part = view.section(n, static_cast<unsigned>(n) + 1U);
  total += part.contains(n) && !part.contains(std::int64_t{1} << 40) ? 1U : 0U;
  // The section [n, n + 1) holds one element, so its front and back are the same object.
  total += &part.front() == &part.back() ? 1U : 0U;
  total += view.reindexed(static_cast<short>(n)).size() + view.span().size() +
           static_cast<std::size_t>(std::distance(view.rbegin(), view.rend())) + (view.data() == nullptr ? 1U : 0U);
  for (const T& element : view) {
    // Only the first element has the address that `begin()` gives, so a view that is not empty
    // adds exactly 1 here.
    total += &element == view.begin() ? 1U : 0U;
  }
  std::vector<T> picked;
  const std::vector<std::int8_t> indexes{static_cast<std::int8_t>(n)};
  // `gather` appends through the inserter, one element for each index in the list, so `picked`
  // ends with one element.
  view.gather(indexes, std::back_inserter(picked));
  total += picked.size() + (part == view.section(n, n + 1) ? 1U : 0U);
  return total;
}

std::size_t viewEveryWay(int n) {
  // The upper bound follows from the list: three elements from -n give [-n, 3 - n), which for n =
  // 1 is the indexes -1, 0 and 1.
  BoundedArray a(-n, {n, n + 1, n + 2});
  const BoundedArray& c = a;
  std::vector<int> memory(static_cast<std::size_t>(n) + 2U);
  // The view does not own its elements, so `memory` must outlive it and must not be resized. Its n
  // + 2 elements get the indexes n to 2n + 1.
  const BoundedSpan wrapped(n, memory);
  const BoundedSpan ofArray = a;
  // The view object is const but its elements are not, so filling through it is allowed and writes
  // to `memory`.
  wrapped.fill(n);
  ofArray.section(-n, 1 - n).front() = n;
  a.section(-n, 1 - n).back() += n;
  a.fill(n);
  // After the fill every element is `n`, so the front becomes 2n. The `gather` below reads index
  // -n, the front, and for n = 1 puts 2 in `out[0]`.
  a.front() += a.back();
  std::array<int, 1> out{};
  c.gather(std::array<long, 1>{-n}, out.begin());

  const BasicBoundedArray filled(-n, n, 1.5);
  const BasicBoundedArray<std::string> words(n, {std::string("a"), std::string("b")});
  const BoundedArray fromList(n, std::list<short>{1, 2});
  const BoundedArray fromView(n, c.section(-n, 1 - n));
  std::ostringstream printed;
  // The section from -n to -n is empty, so printing a view without elements is covered as well.
  printed << a << c.section(-n, -n) << wrapped << filled << words;
#if defined(__cpp_lib_format)
  const std::string formatted = std::format("{} {:>3} {}", a, c.section(-n, -n), wrapped);
#else
  const std::string formatted = printed.str();
#endif
  return readView<int>(a, n) + readView<int>(c, n) + readView<int>(wrapped, n) + readView<double>(filled, n) +
         readView<std::string>(words, n) + fromList.size() + fromView.size() + printed.str().size() + formatted.size() +
         static_cast<std::size_t>(out[0]) + (c == ofArray ? 1U : 0U) + static_cast<std::size_t>(c.front() + c.back());
}

// Every operation of arrays and views of rank 2 and 3, in both storage
// orders and as Strided views, with the index types a caller may have.
template <class A>
std::size_t readMd(const A& a, int n) {
  // Takes arrays and views alike, since it relies only on members that both have, and reads
  // `A::rank()` from the type, not the object.
  std::size_t total = a.size() + A::rank() + (a.empty() ? 1U : 0U);
  for (std::size_t d = 0; d < A::rank(); ++d) {
    total += a.extent(d) + static_cast<std::size_t>(a.upper(d) - a.lower(d)) + a.range(d).size() +
             static_cast<std::size_t>(a.stride(d)) + static_cast<std::size_t>(std::ranges::distance(a.indexes(d)));
  }
  for (const auto& element : a) {
    // The test must be `if constexpr`: a number has no `size()` and a string cannot be cast to an
    // integer, so each branch compiles for only one kind of element. Negative ints wrap to large
    // unsigned values, which is well defined.
    if constexpr (std::is_arithmetic_v<typename A::value_type>) {
      total += static_cast<std::size_t>(element);
    } else {
      total += element.size();
    }
  }
  std::ostringstream printed;
  printed << a;
#if defined(__cpp_lib_format)
  total += std::format("{} {:>3}", a, a).size();
#endif
  return total + printed.str().size() + (a == a ? 1U : 0U) + static_cast<std::size_t>(n);
}

std::size_t mdEveryWay(int n) {
  using bounded_array::BasicBoundedMdArray;
  using bounded_array::BasicBoundedMdSpan;
  using bounded_array::BoundedMdArray;
  using bounded_array::BoundedMdSpan;
  using bounded_array::ColumnMajor;
  using bounded_array::IndexRange;
  using bounded_array::Strided;

  const long wide = n;
  const auto count = static_cast<unsigned>(n);
  const auto size = static_cast<std::size_t>(n);
  const auto slot = static_cast<Slot>(n);
  const IndexRange byInts{-n, n};
  // The bounds have two different types, long and unsigned, and give [n, n + 2).
  const IndexRange byMixed{wide, count + 2U};
  const IndexRange bySlots{slotFirst, slot};

  BoundedMdArray<2> grid(byInts, {-1, n + 1});
  const BoundedMdArray<2, ColumnMajor> columns(byMixed, bySlots, n);
  BasicBoundedMdArray<double, 3> cube({-n, n}, {size, size + 2U}, {0, 2}, 1.5);
  const BasicBoundedMdArray<std::string, 2> words({0, 1}, {-1, 1}, std::array{std::string("a"), std::string("b")});
  // The source supplies one element per cell, here 1 x 2. A list is not contiguous and holds
  // short, so construction must walk it and convert.
  const BoundedMdArray<2> fromList({0, 1}, {0, 2}, std::list<short>{1, 2});
  const BoundedMdArray<2> fromVector({0, 2}, {0, 1}, std::vector<long>{3, 4});
  BoundedMdArray<2> copied(grid);
  BoundedMdArray<2> moved(std::move(copied));
  copied = grid;
  moved = std::move(copied);
  // The two swaps cancel out, so `grid` keeps its own storage and bounds for the views taken
  // below.
  swap(moved, grid);
  moved.swap(grid);
  grid.fill(n);

  std::size_t total = 0;
  for (const int i : grid.indexes(0)) {
    for (const int j : grid.indexes(1)) {
      // After the fill each element is n + i - j. For n = 1 the grid is 2 by 3, the two counts
      // below each add 1 per element, and the loops add 12.
      grid(i, j) += i - j;
      total += &grid.element(static_cast<long>(i), static_cast<short>(j)) == &grid.at(i, j) ? 1U : 0U;
      total += grid.contains(i, static_cast<std::int64_t>(j)) && !grid.contains(i, std::int64_t{1} << 40) ? 1U : 0U;
    }
  }
  total += static_cast<std::size_t>(columns(wide, slot) + columns.at(count, slotFirst) + columns.element(size, n));
  cube(0, size, 1U) = 2.5;
  total += static_cast<std::size_t>(std::as_const(cube).at(0L, size + 1U, 0) + cube.element(-1, size, 0));
  try {
    // Row n + 1 lies beyond the row range [-n, n) while column 0 is valid, so this throws, and
    // `axis()` tells which dimension was at fault.
    total += static_cast<std::size_t>(grid.at(n + 1, 0));
  } catch (const IndexError& error) {
    total += std::string(error.what()).size() + error.axis();
  }

  const BoundedMdSpan<2> view = grid;
  const BasicBoundedMdSpan<const int, 2> constant = view;
  const BoundedMdSpan<2> block = grid.block({0, n}, {0, 1});
  // `slot` has the value of `n`, so the second offset is 0. The result keeps the block's indexes
  // but reads one row up: `shifted(0, 0)` is `grid(-1, 0)`.
  const auto shifted = grid.shifted(block, -1, slot - n);
  const BoundedMdSpan<1> row = grid.slice<0>(0);
  // In a row-major grid neighbours in a column are a whole row apart, so this slice needs a
  // Strided view, whereas a row is contiguous and can become a `BasicBoundedSpan` below.
  const BoundedMdSpan<1, Strided> column = grid.slice<1>(0L);
  const BasicBoundedMdSpan<const int, 1, ColumnMajor> columnOfColumns = columns.slice<1>(slot);
  const BasicBoundedSpan<int> rowAsSpan = row;
  const BasicBoundedSpan<const int> contiguous = columnOfColumns;
  const BoundedMdSpan<2> reindexed = view.reindexed(0, count);
  // 4n ints are what the 2n rows and 2 columns of `wrapped` need; change the ranges and this size
  // together.
  std::vector<int> memory(static_cast<std::size_t>(4 * n));
  const BoundedMdSpan<2, ColumnMajor> wrapped(memory, {-n, n}, {0, 2});
  wrapped.fill(n);
  // Both fills write through to `grid`, and they overlap in column 0. The column comes second, so
  // its cells all end as `n`. `shifted(0, 0)` and `row(0)` below each read `n`, and the cube term
  // reads the 2.5 stored earlier.
  block.fill(-n);
  column.fill(n);
  total += readMd(grid, n) + readMd(columns, n) + readMd(words.slice<0>(0), n) + readMd(view, n) + readMd(constant, n) +
           readMd(block, n) + readMd(shifted, n) + readMd(column, n) + readMd(reindexed, n) + readMd(wrapped, n) +
           readMd(cube.slice<2>(0), n) + readMd(fromList, n) + readMd(fromVector, n) +
           readMd(std::as_const(grid).block({0, 1}, {0, 1}), n) + rowAsSpan.size() + contiguous.size() +
           static_cast<std::size_t>(shifted(0, 0) + row(0) + cube.slice<0>(0).slice<0>(size)(1)) +
           (grid == columns ? 1U : 0U) + (view == constant ? 1U : 0U) + grid.span().size() +
           static_cast<std::size_t>(std::distance(columns.begin(), columns.end())) +
           (grid.data() == view.data() ? 1U : 0U);
#if defined(__cpp_multidimensional_subscript)
  grid[0, 0] = n;
  total += static_cast<std::size_t>(grid[0L, 0U] + columns[wide, slot] + view[0, 0] + cube[0, size, 1]);
#endif
#if defined(__cpp_lib_mdspan)
  const auto standard = grid.to_mdspan();
  // A standard mdspan counts from 0, so the lower bounds are passed again: -n and -1 restore the
  // ranges of `grid`. The strided column gets the new lower bound `n`.
  const BasicBoundedMdSpan fromStandard(standard, -n, -1L);
  const BasicBoundedMdSpan fromStrided(column.to_mdspan(), n);
  total += standard.extent(0) + columns.to_mdspan().extent(1) + readMd(fromStandard, n) + readMd(fromStrided, n);
#endif
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  const std::size_t total =
      buildEveryWay(argc) + classElements(argc) + reportEveryWay(argc) + viewEveryWay(argc) + mdEveryWay(argc);
  // The status only makes the result depend on `total`, so that no call can be dropped. An odd or
  // even sum is no verdict on the library.
  return total % 2 == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
