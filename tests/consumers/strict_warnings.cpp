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

enum Slot { slotFirst = -2, slotLast = 5 };

static_assert(IndexType<int> && IndexType<long> && IndexType<unsigned> && IndexType<std::size_t> && IndexType<Slot> &&
              IndexType<const short> && IndexType<std::int8_t>);
static_assert(!IndexType<bool> && !IndexType<double>);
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

  std::size_t seen = 0;
  seen += &a.element(n) == &c.element(wideIndex) ? 1U : 0U;
  seen += &a.element(unsignedIndex) == &c.element(sizeIndex) ? 1U : 0U;
  seen += &a[shortIndex] == &c[tinyIndex] ? 1U : 0U;
  seen += &a[longLongIndex] == &c[slot] ? 1U : 0U;
  seen += &a.at(n) == &c.at(sizeIndex) ? 1U : 0U;
  seen += &a.at(slot) == &c.at(wideIndex) ? 1U : 0U;
  seen += a.contains(n) && c.contains(sizeIndex) && a.contains(slot) && !a.contains(std::int64_t{1} << 40) ? 1U : 0U;
  return seen;
}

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

  const int sum = std::accumulate(a.begin(), a.end(), 0) + std::accumulate(c.begin(), c.end(), 0) +
                  std::accumulate(c.cbegin(), c.cend(), 0) + std::accumulate(a.rbegin(), a.rend(), 0) +
                  std::accumulate(c.rbegin(), c.rend(), 0) + std::accumulate(c.crbegin(), c.crend(), 0);
  const std::span<int> mutableSpan = a.span();
  const std::span<const int> constSpan = c.span();
  int* const first = a.data();
  const int* const constFirst = c.data();
  walked += mutableSpan.size() + constSpan.size() + (first == constFirst ? 1U : 0U);
  for (int& element : a) {
    element += sum;
  }
  for (const int element : c) {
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
  copied = fromMixed;
  moved = std::move(byInt);
  byInt = BoundedArray(n, n + 3);
  empty.swap(moved);
  swap(empty, fromInts);

  std::size_t total = readEveryWay(fromInts, fromSizes, n) + walkEveryWay(empty, n);
  const std::initializer_list<const BoundedArray*> arrays = {
      &byInt,     &byLong,    &byUnsigned,     &bySize, &bySlot, &fromInts, &fromMixed,
      &fromSizes, &fromSlots, &fromSlotAndInt, &copied, &moved,  &empty};
  for (const BoundedArray* array : arrays) {
    total += array->size() + static_cast<std::size_t>(array->upper() - array->lower()) + (array->empty() ? 1U : 0U);
  }
  total += (byLong == byUnsigned ? 1U : 0U) + (fromSlots == fromSlotAndInt ? 1U : 0U);
  return total;
}

std::size_t classElements(int n) {
  BasicBoundedArray<std::string> words(-n, n);
  const BasicBoundedArray<std::string>& constWords = words;
  for (const int i : words.indexes()) {
    words[i] = std::to_string(i);
  }
  BasicBoundedArray<std::string> copy(words);
  copy.element(0) += "!";
  BasicBoundedArray<std::string> moved(std::move(copy));
  copy = moved;
  copy = std::move(moved);
  swap(copy, moved);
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
  const IndexValue huge = IndexValue::of(std::uint64_t{1} << 63);
  const LocatedIndex located(std::int64_t{n} << 40);
  const LocatedIndex here(n);
  const Violation violation{located.value(), here.narrow(), n + 2, here.where()};

  std::size_t total = violation.message().size() + (value == -n ? 1U : 0U) + (value == huge ? 1U : 0U) +
                      (located.fitsInInt() ? 1U : 0U) + (located.wide() == huge ? 1U : 0U) + here.where().line() +
                      (value.negative ? 1U : 0U) + static_cast<std::size_t>(value.magnitude);

  const ViolationHandler previous = bounded_array::setViolationHandler(&quitQuietly);
  total += bounded_array::violationHandler() == &quitQuietly ? 1U : 0U;
  bounded_array::setViolationHandler(previous);

  const BoundedArray a(-2, n);
  try {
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
  std::size_t total = view.size() + static_cast<std::size_t>(view.upper() - view.lower()) + (view.empty() ? 1U : 0U);
  for (const int i : view.indexes()) {
    total +=
        &view[i] == &view.element(static_cast<long>(i)) && &view.at(static_cast<std::size_t>(i)) == &view[i] ? 1U : 0U;
  }
  const BasicBoundedSpan<const T> part = view.section(n, static_cast<unsigned>(n) + 1U);
  total += part.contains(n) && !part.contains(std::int64_t{1} << 40) ? 1U : 0U;
  total += &part.front() == &part.back() ? 1U : 0U;
  total += view.reindexed(static_cast<short>(n)).size() + view.span().size() +
           static_cast<std::size_t>(std::distance(view.rbegin(), view.rend())) + (view.data() == nullptr ? 1U : 0U);
  for (const T& element : view) {
    total += &element == view.begin() ? 1U : 0U;
  }
  std::vector<T> picked;
  const std::vector<std::int8_t> indexes{static_cast<std::int8_t>(n)};
  view.gather(indexes, std::back_inserter(picked));
  total += picked.size() + (part == view.section(n, n + 1) ? 1U : 0U);
  return total;
}

std::size_t viewEveryWay(int n) {
  BoundedArray a(-n, {n, n + 1, n + 2});
  const BoundedArray& c = a;
  std::vector<int> memory(static_cast<std::size_t>(n) + 2U);
  const BoundedSpan wrapped(n, memory);
  const BoundedSpan ofArray = a;
  wrapped.fill(n);
  ofArray.section(-n, 1 - n).front() = n;
  a.section(-n, 1 - n).back() += n;
  a.fill(n);
  a.front() += a.back();
  std::array<int, 1> out{};
  c.gather(std::array<long, 1>{-n}, out.begin());

  const BasicBoundedArray filled(-n, n, 1.5);
  const BasicBoundedArray<std::string> words(n, {std::string("a"), std::string("b")});
  const BoundedArray fromList(n, std::list<short>{1, 2});
  const BoundedArray fromView(n, c.section(-n, 1 - n));
  std::ostringstream printed;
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

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  const std::size_t total = buildEveryWay(argc) + classElements(argc) + reportEveryWay(argc) + viewEveryWay(argc);
  return total % 2 == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
