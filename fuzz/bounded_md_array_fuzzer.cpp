// Random sequences of operations on arrays of rank 2 and 3, row- and
// column-major, each checked against a plain model: a map from index tuples
// to values. Ranges anywhere in the int range (empty, reversed, near INT_MIN
// and INT_MAX; huge only where another dimension is empty, so that memory
// stays small), writes and reads through a(i, j, ...), element() and at(),
// blocks, slices, shifted and reindexed views, copies, moves, swaps and
// equality. After every step each array is compared with its model element
// by element, by index and in memory order.
//
// Indexes of any width, valid or not, go through at(), which must throw
// exactly for those the model says are out, naming the first dimension that
// is out and writing the line the model predicts. Everything that ends the
// process on a bad argument (element(), a block or a shift that is not
// inside, a bad slice index) is called only where the model says it is
// valid; the death tests cover the rest.
#include <bounded_array>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace {

using bounded_array::BasicBoundedMdSpan;
using bounded_array::BasicBoundedSpan;
using bounded_array::BoundedMdArray;
using bounded_array::BoundedMdSpan;
using bounded_array::ColumnMajor;
using bounded_array::IndexError;
using bounded_array::IndexRange;
using bounded_array::IndexValue;
using bounded_array::LocatedIndex;
using bounded_array::RowMajor;
using bounded_array::Strided;

// The most elements an array may have here: enough for every shape of
// small extents, few enough that every step can compare every element.
constexpr std::uint64_t maxElements = 256;

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool fitsInInt(std::int64_t value) { return value >= INT_MIN && value <= INT_MAX; }

// One dimension's range as the model keeps it: upper is never below lower.
struct Range {
  int lower = 0;
  int upper = 0;

  [[nodiscard]] std::int64_t extent() const { return std::int64_t{upper} - lower; }
  friend bool operator==(const Range&, const Range&) = default;
};

Range normalised(std::int64_t lower, std::int64_t upper) {
  return Range{static_cast<int>(lower), static_cast<int>(std::max(lower, upper))};
}

template <std::size_t R>
using Index = std::array<int, R>;
template <std::size_t R>
using Ranges = std::array<Range, R>;

template <std::size_t R>
struct Model {
  Ranges<R> ranges{};
  int background = 0;  // the value of every element not in `values`
  std::map<Index<R>, int> values;

  [[nodiscard]] int at(const Index<R>& index) const {
    const auto found = values.find(index);
    return found == values.end() ? background : found->second;
  }
};

// The number of elements over `ranges`, or nullopt when it is beyond
// PTRDIFF_MAX.
template <std::size_t R>
std::optional<std::uint64_t> countOf(const Ranges<R>& ranges) {
  if (std::ranges::any_of(ranges, [](const Range& range) { return range.extent() == 0; })) {
    return 0;
  }
  std::uint64_t count = 1;
  for (const Range& range : ranges) {
    const auto extent = static_cast<std::uint64_t>(range.extent());
    if (count > std::uint64_t{PTRDIFF_MAX} / extent) {
      return std::nullopt;
    }
    count *= extent;
  }
  return count;
}

// Calls visit(index) for every index over `ranges`, the dimensions varying
// from the slowest, order[0], to the fastest, order[R - 1].
template <std::size_t R, class Visit>
void forEachIndexIn(const Ranges<R>& ranges, const std::array<std::size_t, R>& order, Visit visit) {
  if (countOf(ranges) == std::uint64_t{0}) {
    return;
  }
  Index<R> index{};
  for (std::size_t d = 0; d < R; ++d) {
    index[d] = ranges[d].lower;
  }
  for (;;) {
    visit(std::as_const(index));
    std::size_t step = 0;
    for (; step < R; ++step) {
      const std::size_t d = order[R - 1 - step];
      if (index[d] + 1 < ranges[d].upper) {
        ++index[d];
        break;
      }
      index[d] = ranges[d].lower;
    }
    if (step == R) {
      return;
    }
  }
}

// The first dimension varying fastest, or the last.
template <std::size_t R, class Visit>
void forEachIndex(const Ranges<R>& ranges, bool firstFastest, Visit visit) {
  std::array<std::size_t, R> order{};
  for (std::size_t d = 0; d < R; ++d) {
    order[d] = firstFastest ? R - 1 - d : d;
  }
  forEachIndexIn(ranges, order, visit);
}

template <std::size_t R>
bool modelsEqual(const Model<R>& a, const Model<R>& b) {
  if (a.ranges != b.ranges) {
    return false;
  }
  bool same = true;
  forEachIndex(a.ranges, false, [&](const Index<R>& index) { same = same && a.at(index) == b.at(index); });
  return same;
}

// A valid index of non-empty ranges, chosen by the input.
template <std::size_t R>
Index<R> pickValid(FuzzedDataProvider& input, const Ranges<R>& ranges) {
  Index<R> index{};
  for (std::size_t d = 0; d < R; ++d) {
    index[d] = input.ConsumeIntegralInRange<int>(ranges[d].lower, ranges[d].upper - 1);
  }
  return index;
}

// A bound near the ends of int, near zero, or anywhere.
std::int64_t pickBound(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      return std::int64_t{INT_MIN} + input.ConsumeIntegralInRange<int>(0, 8);
    case 1:
      return std::int64_t{INT_MAX} - input.ConsumeIntegralInRange<int>(0, 8);
    case 2:
      return input.ConsumeIntegralInRange<int>(-8, 8);
    case 3: {
      constexpr std::array<std::int64_t, 6> marks = {INT_MIN, INT_MIN / 2, -1, 0, INT_MAX / 2 + 1, INT_MAX};
      return marks[input.ConsumeIntegralInRange<std::size_t>(0, marks.size() - 1)];
    }
    default:
      return input.ConsumeIntegral<int>();
  }
}

struct Wanted {
  std::int64_t lower = 0;
  std::int64_t upper = 0;
};

// A range as a caller might ask for it: mostly a small extent (empty and
// reversed included), sometimes any two bounds, now and then a bound that
// is not an int.
Wanted pickRange(FuzzedDataProvider& input) {
  const std::int64_t lower = pickBound(input);
  switch (input.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      return {lower, pickBound(input)};
    case 1:
      return {lower, lower + input.ConsumeIntegralInRange<std::int64_t>(-3, std::int64_t{1} << 33U)};
    case 2:
      return {lower - input.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 33U), lower + 2};
    default:
      return {lower, std::clamp<std::int64_t>(lower + input.ConsumeIntegralInRange<int>(-2, 5), INT_MIN, INT_MAX)};
  }
}

std::string decimal(IndexValue value) { return (value.negative ? "-" : "") + std::to_string(value.magnitude); }

std::string rangeText(const Range& range) {
  return "[" + std::to_string(range.lower) + ", " + std::to_string(range.upper) + ")";
}

// The line at() reports for the indexes `indexes` of an array over `ranges`
// whose dimension `bad` is out, used at `where`.
template <std::size_t R>
std::string expectedLine(std::source_location where, const std::array<IndexValue, R>& indexes, const Ranges<R>& ranges,
                         std::size_t bad) {
  std::string line = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ": BoundedArray index ";
  if constexpr (R == 1) {
    line += decimal(indexes[0]) + " is outside its range " + rangeText(ranges[0]);
  } else {
    for (std::size_t d = 0; d < R; ++d) {
      line += (d == 0 ? "(" : ", ") + decimal(indexes[d]);
    }
    line += ") is outside its range ";
    for (std::size_t d = 0; d < R; ++d) {
      line += (d == 0 ? "" : " x ") + rangeText(ranges[d]);
    }
    line += " in dimension " + std::to_string(bad + 1);
  }
  return line;
}

// Whether `value` is in `range`, computed without the library.
bool inRange(IndexValue value, const Range& range) {
  const std::int64_t lower = range.lower;
  const std::int64_t upper = range.upper;
  if (value.negative) {
    return value.magnitude <= std::uint64_t{1} << 31U && -static_cast<std::int64_t>(value.magnitude) >= lower &&
           -static_cast<std::int64_t>(value.magnitude) < upper;
  }
  return value.magnitude < std::uint64_t{1} << 31U && static_cast<std::int64_t>(value.magnitude) >= lower &&
         static_cast<std::int64_t>(value.magnitude) < upper;
}

using AnyIndex = std::variant<int, std::int64_t, std::uint64_t, short>;

// An index for one dimension: mostly near its range, of a type the input
// picks, sometimes one that wraps to a valid int in 32 bits, or anything.
AnyIndex pickAny(FuzzedDataProvider& input, const Range& range) {
  const std::int64_t base = input.ConsumeBool() ? range.lower : range.upper;
  const std::int64_t near = base + input.ConsumeIntegralInRange<int>(-3, 3);
  switch (input.ConsumeIntegralInRange<int>(0, 6)) {
    case 0:
    case 1:
      return static_cast<int>(std::clamp<std::int64_t>(near, INT_MIN, INT_MAX));
    case 2:
      return near;
    case 3:  // wraps to the near index in 32 bits but is not it
      return near + (std::int64_t{input.ConsumeIntegralInRange<int>(1, 3)} << 32U);
    case 4:
      return static_cast<std::uint64_t>(near);
    case 5:
      return input.ConsumeIntegral<short>();
    default:
      return input.ConsumeIntegral<std::int64_t>();
  }
}

// Calls call(i0, i1, ...) with each index as its own type.
template <std::size_t R, class Call>
decltype(auto) withIndexes(const std::array<AnyIndex, R>& indexes, Call call) {
  return [&]<std::size_t... D>(std::index_sequence<D...>) -> decltype(auto) {
    return std::visit(call, indexes[D]...);
  }(std::make_index_sequence<R>{});
}

// What the element of a view at an index must be: where it lies, and its value.
struct Expected {
  const int* address;
  int value;
};

// Reads an index tuple, valid or not, through contains() and at() of an
// array or a view over `ranges`, and checks the result against the model's
// `expect` or its error against the model's first dimension that is out.
template <class View, std::size_t R, class Expect>
void probe(FuzzedDataProvider& input, const View& view, const Ranges<R>& ranges, Expect expect) {
  std::array<AnyIndex, R> indexes{};
  std::array<IndexValue, R> values{};
  std::size_t bad = R;
  for (std::size_t d = 0; d < R; ++d) {
    indexes[d] = pickAny(input, ranges[d]);
    values[d] = std::visit([](auto index) { return IndexValue::of(index); }, indexes[d]);
    if (bad == R && !inRange(values[d], ranges[d])) {
      bad = d;
    }
  }
  require(withIndexes(indexes, [&](auto... index) { return view.contains(index...); }) == (bad == R));
  const bool located = input.ConsumeBool();
  const std::source_location here = std::source_location::current();
  try {
    const int& element =
        located
            ? withIndexes(indexes, [&](auto... index) -> const int& { return view.at(LocatedIndex(index, here)...); })
            : withIndexes(indexes, [&](auto... index) -> const int& { return view.at(index...); });
    require(bad == R);
    Index<R> valid{};
    for (std::size_t d = 0; d < R; ++d) {
      valid[d] = static_cast<int>(values[d].negative ? -static_cast<std::int64_t>(values[d].magnitude)
                                                     : static_cast<std::int64_t>(values[d].magnitude));
    }
    const Expected expected = expect(valid);
    require(&element == expected.address && element == expected.value);
  } catch (const IndexError& error) {
    require(bad < R);
    require(error.axis() == bad && error.index() == values[bad]);
    require(error.lower() == ranges[bad].lower && error.upper() == ranges[bad].upper);
    require(std::strcmp(error.where().file_name(), here.file_name()) == 0);
    require(!located || error.where().line() == here.line());
    require(error.what() == expectedLine(error.where(), values, ranges, bad));
  }
}

template <class View>
inline constexpr bool isStrided = std::same_as<typename View::layout_type, Strided>;

// Checks an array or a view of rank R against the model's ranges and its
// `expect`: every query, every element by index (through the call operator,
// element() and contains()), and every element in memory order: for a
// row-major one the last dimension fastest, for a column-major one the
// first, and for a strided one the dimension of the smallest stride (ties
// in index order; the caller checks the strides).
template <class View, std::size_t R, class Expect>
void checkView(const View& view, const Ranges<R>& ranges, Expect expect) {
  static_assert(View::rank() == R);
  for (std::size_t d = 0; d < R; ++d) {
    const Range& range = ranges[d];
    require(view.range(d) == IndexRange(range.lower, range.upper));
    require(view.lower(d) == range.lower && view.upper(d) == range.upper);
    require(view.extent(d) == static_cast<std::size_t>(range.extent()));
    require(view.indexes(d).size() == range.extent());
    require(view.indexes(d).empty() || view.indexes(d).front() == range.lower);
  }
  const std::optional<std::uint64_t> count = countOf(ranges);
  require(count && view.size() == *count && view.empty() == (*count == 0));

  forEachIndex(ranges, false, [&](const Index<R>& index) {
    const Expected expected = expect(index);
    const int& viaCall = std::apply([&](auto... i) -> const int& { return view(i...); }, index);
    const int& viaElement = std::apply([&](auto... i) -> const int& { return view.element(i...); }, index);
    require(&viaCall == expected.address && &viaElement == expected.address && viaCall == expected.value);
    require(std::apply([&](auto... i) { return view.contains(i...); }, index));
  });

  std::array<std::size_t, R> order{};
  for (std::size_t d = 0; d < R; ++d) {
    order[d] = std::same_as<typename View::layout_type, ColumnMajor> ? R - 1 - d : d;
  }
  if constexpr (isStrided<View>) {
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return view.stride(a) > view.stride(b); });
  }
  auto next = view.begin();
  const int* previous = nullptr;
  forEachIndexIn(ranges, order, [&](const Index<R>& index) {
    require(next != view.end());
    const int& element = *next;
    require(&element == expect(index).address);
    require(previous == nullptr || previous < &element);
    previous = &element;
    ++next;
  });
  require(next == view.end());
}

// The distance between neighbours in each dimension of a packed array that
// is not empty.
template <std::size_t R, class Layout>
std::array<std::ptrdiff_t, R> packedStrides(const Ranges<R>& ranges) {
  std::array<std::ptrdiff_t, R> strides{};
  std::ptrdiff_t stride = 1;
  for (std::size_t step = 0; step < R; ++step) {
    const std::size_t d = std::same_as<Layout, RowMajor> ? R - 1 - step : step;
    strides[d] = stride;
    stride *= static_cast<std::ptrdiff_t>(ranges[d].extent());
  }
  return strides;
}

template <std::size_t R>
Model<R> emptyModel() {
  return Model<R>{};
}

// Checks an array against its model, the address of every element included:
// its offset from data() is the model's, in the array's storage order.
template <std::size_t R, class Layout>
void checkArray(const BoundedMdArray<R, Layout>& array, const Model<R>& model) {
  require(array.span().data() == array.data() && array.span().size() == array.size());
  require(array.end() - array.begin() == static_cast<std::ptrdiff_t>(array.size()));
  if (countOf(model.ranges) == std::uint64_t{0}) {
    // Its strides mean nothing, and may be beyond any count of elements.
    require(array.empty() && array.data() == nullptr);
    checkView(array, model.ranges, [](const Index<R>&) { return Expected{nullptr, 0}; });
    return;
  }
  const auto strides = packedStrides<R, Layout>(model.ranges);
  for (std::size_t d = 0; d < R; ++d) {
    require(array.stride(d) == strides[d]);
  }
  checkView(array, model.ranges, [&](const Index<R>& index) {
    std::ptrdiff_t offset = 0;
    for (std::size_t d = 0; d < R; ++d) {
      offset += (std::ptrdiff_t{index[d]} - model.ranges[d].lower) * strides[d];
    }
    return Expected{array.data() + offset, model.at(index)};
  });
}

// What an array's element at `index` must be.
template <class Array, std::size_t R>
Expected elementOf(const Array& array, const Model<R>& model, const Index<R>& index) {
  return Expected{&std::apply([&](auto... i) -> const int& { return array(i...); }, index), model.at(index)};
}

template <class View, std::size_t R>
void writeThrough(FuzzedDataProvider& input, const View& view, const Ranges<R>& ranges, auto toArrayIndex,
                  auto& model) {
  if (countOf(ranges) == std::uint64_t{0}) {
    return;
  }
  const Index<R> index = pickValid(input, ranges);
  const int value = input.ConsumeIntegral<int>();
  std::apply([&](auto... i) -> int& { return view(i...); }, index) = value;
  model.values[toArrayIndex(index)] = value;
}

// Whether `attempt` throws an Error whose what() is `message`.
template <class Error, class Attempt>
bool refuses(Attempt attempt, const char* message) {
  try {
    attempt();
  } catch (const Error& error) {
    return std::strcmp(error.what(), message) == 0;
  }
  return false;
}

template <std::size_t R, class Layout>
void make(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  std::array<Wanted, R> wanted{};
  for (Wanted& range : wanted) {
    range = pickRange(input);
  }
  std::array<IndexRange, R> ranges{};
  std::optional<std::string> badBound;
  for (std::size_t d = 0; d < R && !badBound; ++d) {
    if (!fitsInInt(wanted[d].lower)) {
      badBound = "BoundedArray lower bound " + std::to_string(wanted[d].lower) + " does not fit in int";
    } else if (!fitsInInt(wanted[d].upper)) {
      badBound = "BoundedArray upper bound " + std::to_string(wanted[d].upper) + " does not fit in int";
    }
  }
  try {
    for (std::size_t d = 0; d < R; ++d) {
      ranges[d] = IndexRange(wanted[d].lower, wanted[d].upper);
    }
    require(!badBound);
  } catch (const std::length_error& error) {
    require(badBound && error.what() == *badBound);
    return;
  }
  Ranges<R> modelRanges{};
  for (std::size_t d = 0; d < R; ++d) {
    modelRanges[d] = normalised(wanted[d].lower, wanted[d].upper);
  }
  const std::optional<std::uint64_t> count = countOf(modelRanges);
  const auto build = [&](auto... extra) {
    return std::apply([&](auto... range) { return BoundedMdArray<R, Layout>(range..., extra...); }, ranges);
  };
  if (!count) {
    require(refuses<std::length_error>([&] { array = build(); }, "BoundedArray element count is beyond PTRDIFF_MAX"));
    return;
  }
  if (*count > maxElements) {
    return;
  }
  Model<R> made{modelRanges, 0, {}};
  switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      array = build();
      break;
    case 1:
      made.background = input.ConsumeIntegral<int>();
      array = build(made.background);
      break;
    default: {  // the values in memory order; a wrong number of them is refused
      std::vector<int> values(*count);
      for (int& value : values) {
        value = input.ConsumeIntegral<int>();
      }
      if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
        if (input.ConsumeBool()) {
          values.push_back(input.ConsumeIntegral<int>());
        } else if (!values.empty()) {
          values.pop_back();
        }
        if (values.size() != *count) {
          require(refuses<std::invalid_argument>([&] { array = build(values); },
                                                 "BoundedArray: the number of values is not the number of elements"));
          return;
        }
      }
      array = build(values);
      std::size_t next = 0;
      forEachIndex(modelRanges, std::same_as<Layout, ColumnMajor>,
                   [&](const Index<R>& index) { made.values[index] = values[next++]; });
      break;
    }
  }
  model = std::move(made);
}

template <std::size_t R, class Layout>
void write(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  if (array.empty()) {
    return;
  }
  const Index<R> index = pickValid(input, model.ranges);
  const int value = input.ConsumeIntegral<int>();
  switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      std::apply([&](auto... i) -> int& { return array(i...); }, index) = value;
      break;
    case 1:
      std::apply([&](auto... i) -> int& { return array.element(i...); }, index) = value;
      break;
    default:
      std::apply([&](auto... i) -> int& { return array.at(i...); }, index) = value;
      break;
  }
  model.values[index] = value;
  require(std::apply([&](auto... i) { return std::as_const(array).element(i...); }, index) == value);
}

// A block's range in one dimension: mostly inside, sometimes anywhere.
Range pickBlockRange(FuzzedDataProvider& input, const Range& whole) {
  if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
    const Wanted wanted = pickRange(input);
    const std::int64_t lower = std::clamp<std::int64_t>(wanted.lower, INT_MIN, INT_MAX);
    return normalised(lower, std::clamp<std::int64_t>(wanted.upper, INT_MIN, INT_MAX));
  }
  const int first = input.ConsumeIntegralInRange<int>(whole.lower, whole.upper);
  const int last = static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{first} + input.ConsumeIntegralInRange<int>(-1, 4), whole.lower, whole.upper));
  return normalised(first, std::max(first, last));
}

template <std::size_t R, class Layout>
void blockOf(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  Ranges<R> part{};
  bool valid = true;
  for (std::size_t d = 0; d < R; ++d) {
    part[d] = pickBlockRange(input, model.ranges[d]);
    valid = valid && (part[d].extent() == 0 ||
                      (model.ranges[d].lower <= part[d].lower && part[d].upper <= model.ranges[d].upper));
  }
  if (!valid) {  // reported and the process ended, as the death tests show
    return;
  }
  const auto view =
      std::apply([&](auto... range) { return array.block(IndexRange(range.lower, range.upper)...); }, part);
  const auto constView = std::apply(
      [&](auto... range) { return std::as_const(array).block(IndexRange(range.lower, range.upper)...); }, part);
  const auto expect = [&](const Index<R>& index) { return elementOf(array, model, index); };
  for (std::size_t d = 0; d < R; ++d) {
    require(view.stride(d) == array.stride(d));
  }
  // An empty block starts where the array does, wherever its ranges lie.
  require(countOf(part) != std::uint64_t{0} || view.data() == array.data());
  require(constView.data() == view.data() && constView == view);
  checkView(view, part, expect);
  probe(input, constView, part, expect);
  if (input.ConsumeBool()) {
    const int value = input.ConsumeIntegral<int>();
    view.fill(value);
    forEachIndex(part, false, [&](const Index<R>& index) { model.values[index] = value; });
  } else {
    writeThrough(input, view, part, [](const Index<R>& index) { return index; }, model);
  }
  checkView(view, part, expect);
}

// The slice of `array` at `index` of dimension `fixed`.
template <std::size_t fixed, std::size_t R, class Layout>
void sliceOf(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  const Range& range = model.ranges[fixed];
  if (range.extent() == 0) {
    return;
  }
  const int at = input.ConsumeIntegralInRange<int>(range.lower, range.upper - 1);
  const auto view = array.template slice<fixed>(at);
  using View = std::remove_const_t<decltype(view)>;
  static_assert(isStrided<View> == (std::same_as<Layout, RowMajor> ? fixed == R - 1 : fixed == 0),
                "fixing the dimension whose elements are adjacent gives a strided view");
  Ranges<R - 1> rest{};
  for (std::size_t d = 0, kept = 0; d < R; ++d) {
    if (d != fixed) {
      rest[kept++] = model.ranges[d];
    }
  }
  const auto toArrayIndex = [at](const Index<R - 1>& index) {
    Index<R> whole{};
    for (std::size_t d = 0, kept = 0; d < R; ++d) {
      whole[d] = d == fixed ? at : index[kept++];
    }
    return whole;
  };
  const auto expect = [&](const Index<R - 1>& index) { return elementOf(array, model, toArrayIndex(index)); };
  for (std::size_t d = 0, kept = 0; d < R; ++d) {
    if (d != fixed) {
      require(view.stride(kept++) == array.stride(d));
    }
  }
  checkView(view, rest, expect);
  require(!array.empty() || view.data() == array.data());
  if constexpr (R == 2 && !isStrided<View>) {  // a contiguous line is a 1-D span of the same elements
    const BasicBoundedSpan<int> line = view;
    require(line.lower() == rest[0].lower && line.upper() == rest[0].upper && line.data() == view.data());
  }
  probe(input, std::as_const(array).template slice<fixed>(at), rest, expect);
  writeThrough(input, view, rest, toArrayIndex, model);
  checkView(view, rest, expect);
}

// The view of `array` over the ranges of a `like` view whose (i, j, ...) is
// the array's (i + o0, j + o1, ...), when the model says that lies inside.
template <std::size_t R, class Layout, class LikeLayout>
void shiftedOf(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  Ranges<R> like{};
  std::array<std::int64_t, R> offsets{};
  bool valid = true;
  for (std::size_t d = 0; d < R; ++d) {
    const Range& whole = model.ranges[d];
    const std::int64_t lower = pickBound(input);
    like[d] =
        normalised(lower, std::clamp<std::int64_t>(lower + input.ConsumeIntegralInRange<int>(-1, 4), INT_MIN, INT_MAX));
    offsets[d] = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? input.ConsumeIntegral<std::int64_t>()
                                                              : static_cast<std::int64_t>(whole.lower) - like[d].lower +
                                                                    input.ConsumeIntegralInRange<int>(-1, 3);
    valid = valid && (like[d].extent() == 0 || (fitsInInt(offsets[d]) && like[d].lower + offsets[d] >= whole.lower &&
                                                like[d].upper + offsets[d] <= whole.upper));
  }
  const std::uint64_t count = countOf(like).value_or(0);  // at most 5 per dimension
  std::vector<int> memory(count);
  if (count > 0 && input.ConsumeIntegralInRange<int>(0, 7) == 0) {
    memory.pop_back();
    const auto view = [&] {
      static_cast<void>(std::apply(
          [&](auto... range) { return BoundedMdSpan<R, LikeLayout>(memory, IndexRange(range.lower, range.upper)...); },
          like));
    };
    require(refuses<std::invalid_argument>(view, "BoundedArray view: the memory has fewer elements than its ranges"));
    return;
  }
  const auto likeView = std::apply(
      [&](auto... range) { return BoundedMdSpan<R, LikeLayout>(memory, IndexRange(range.lower, range.upper)...); },
      like);
  if (!valid) {  // reported and the process ended, as the death tests show
    return;
  }
  const auto view = std::apply([&](auto... offset) { return array.shifted(likeView, offset...); }, offsets);
  const auto toArrayIndex = [&offsets](const Index<R>& index) {
    Index<R> moved{};
    for (std::size_t d = 0; d < R; ++d) {
      moved[d] = static_cast<int>(index[d] + offsets[d]);
    }
    return moved;
  };
  const auto expect = [&](const Index<R>& index) { return elementOf(array, model, toArrayIndex(index)); };
  checkView(view, like, expect);
  probe(input, std::apply([&](auto... offset) { return std::as_const(array).shifted(likeView, offset...); }, offsets),
        like, expect);
  writeThrough(input, view, like, toArrayIndex, model);
  checkView(view, like, expect);
}

// The same elements with each dimension starting at a lower bound the
// input picks; one that takes the range past INT_MAX is refused.
template <std::size_t R, class Layout>
void reindexedOf(FuzzedDataProvider& input, BoundedMdArray<R, Layout>& array, Model<R>& model) {
  std::array<std::int64_t, R> lowers{};
  std::optional<std::string> refused;
  Ranges<R> moved{};
  for (std::size_t d = 0; d < R; ++d) {
    const std::int64_t extent = model.ranges[d].extent();
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        lowers[d] = static_cast<std::int64_t>(INT_MAX) - extent + input.ConsumeIntegralInRange<int>(-2, 2);
        break;
      case 1:
        lowers[d] = static_cast<std::int64_t>(INT_MIN) + input.ConsumeIntegralInRange<int>(-2, 2);
        break;
      default:
        lowers[d] = pickBound(input);
        break;
    }
    if (refused) {
      continue;
    }
    if (!fitsInInt(lowers[d])) {
      refused = "BoundedArray lower bound " + std::to_string(lowers[d]) + " does not fit in int";
    } else if (!fitsInInt(lowers[d] + extent)) {
      refused = "BoundedArray upper bound " + std::to_string(lowers[d] + extent) + " does not fit in int";
    } else {
      moved[d] = Range{static_cast<int>(lowers[d]), static_cast<int>(lowers[d] + extent)};
    }
  }
  try {
    const auto view = std::apply([&](auto... lower) { return array.reindexed(lower...); }, lowers);
    require(!refused);
    require(view.data() == array.data());
    const auto toArrayIndex = [&](const Index<R>& index) {
      Index<R> original{};
      for (std::size_t d = 0; d < R; ++d) {
        original[d] = static_cast<int>(std::int64_t{index[d]} - moved[d].lower + model.ranges[d].lower);
      }
      return original;
    };
    const auto expect = [&](const Index<R>& index) { return elementOf(array, model, toArrayIndex(index)); };
    checkView(view, moved, expect);
    probe(input, view, moved, expect);
    writeThrough(input, view, moved, toArrayIndex, model);
  } catch (const std::length_error& error) {
    require(refused && error.what() == *refused);
  }
}

// The array in the other storage order, element for element.
template <class Other, std::size_t R>
Other relaidOut(const Model<R>& model) {
  Other other = std::apply([](auto... range) { return Other(IndexRange(range.lower, range.upper)...); }, model.ranges);
  forEachIndex(model.ranges, false, [&](const Index<R>& index) {
    std::apply([&](auto... i) -> int& { return other(i...); }, index) = model.at(index);
  });
  return other;
}

template <std::size_t R, class Layout, class Other>
struct Slot {
  std::array<BoundedMdArray<R, Layout>, 2> arrays;
  std::array<Model<R>, 2> models;
};

template <std::size_t R, class Layout, class Other>
void step(FuzzedDataProvider& input, Slot<R, Layout, Other>& slot, const Slot<R, Other, Layout>& other) {
  using Array = BoundedMdArray<R, Layout>;
  const auto x = input.ConsumeIntegralInRange<std::size_t>(0, 1);
  const auto y = input.ConsumeIntegralInRange<std::size_t>(0, 1);
  Array& a = slot.arrays[x];
  Model<R>& model = slot.models[x];
  switch (input.ConsumeIntegralInRange<int>(0, 15)) {
    case 0:
      make(input, a, model);
      break;
    case 1:
      write(input, a, model);
      break;
    case 2:
      probe(input, std::as_const(a), model.ranges, [&](const Index<R>& index) { return elementOf(a, model, index); });
      break;
    case 3:
      blockOf(input, a, model);
      break;
    case 4:
      sliceOf<0>(input, a, model);
      break;
    case 5:
      sliceOf<R - 1>(input, a, model);
      if constexpr (R == 3) {
        sliceOf<1>(input, a, model);
      }
      break;
    case 6:
      if (input.ConsumeBool()) {
        shiftedOf<R, Layout, Layout>(input, a, model);
      } else {
        shiftedOf<R, Layout, Other>(input, a, model);
      }
      break;
    case 7:
      reindexedOf(input, a, model);
      break;
    case 8:  // copy assignment, self-assignment included
      a = slot.arrays[y];
      model = slot.models[y];
      break;
    case 9: {  // copy construction: equal, and its own elements
      // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is what is tested
      const Array copy(slot.arrays[y]);
      checkArray(copy, slot.models[y]);
      require(copy == slot.arrays[y] && (copy.empty() || copy.data() != slot.arrays[y].data()));
      break;
    }
    case 10:  // move assignment: the source is left empty over [0, 0); self-move keeps all
      a = std::move(slot.arrays[y]);
      if (x != y) {
        model = std::exchange(slot.models[y], emptyModel<R>());
      }
      break;
    case 11: {  // move construction
      Array taken(std::move(slot.arrays[y]));
      checkArray(taken, slot.models[y]);
      checkArray(slot.arrays[y], emptyModel<R>());
      slot.arrays[y] = std::move(taken);
      break;
    }
    case 12:  // swap, as a member and found by argument-dependent lookup
      if (input.ConsumeBool()) {
        a.swap(slot.arrays[y]);
      } else {
        swap(a, slot.arrays[y]);
      }
      std::swap(model, slot.models[y]);
      break;
    case 13: {  // equality: with the other array, the other storage order, a copy and views
      require((a == slot.arrays[y]) == modelsEqual(model, slot.models[y]));
      const auto z = input.ConsumeIntegralInRange<std::size_t>(0, 1);
      const bool same = modelsEqual(model, other.models[z]);
      require((a == other.arrays[z]) == same && (other.arrays[z] == a) == same);
      const BasicBoundedMdSpan<const int, R, Layout> view = a;
      require(view == a && a == view);
      auto relaid = relaidOut<BoundedMdArray<R, Other>>(model);
      checkArray(relaid, model);
      require(a == relaid && relaid == a);
      if (!relaid.empty()) {
        const Index<R> index = pickValid(input, model.ranges);
        int& element = std::apply([&](auto... i) -> int& { return relaid(i...); }, index);
        element = model.at(index) ^ (1 << input.ConsumeIntegralInRange<int>(0, 31));
        require(!(a == relaid) && !(relaid == view));
      }
      break;
    }
    case 14:  // fill
      model.background = input.ConsumeIntegral<int>();
      model.values.clear();
      a.fill(model.background);
      break;
    default: {  // views of the whole array: by conversion, const, and over its memory
      const BoundedMdSpan<R, Layout> view = a;
      const BasicBoundedMdSpan<const int, R, Layout> constView = view;
      const auto expect = [&](const Index<R>& index) { return elementOf(a, model, index); };
      checkView(view, model.ranges, expect);
      checkView(constView, model.ranges, expect);
      const auto overMemory = std::apply(
          [&](auto... range) { return BoundedMdSpan<R, Layout>(a.span(), IndexRange(range.lower, range.upper)...); },
          model.ranges);
      checkView(overMemory, model.ranges, expect);
      probe(input, overMemory, model.ranges, expect);
      writeThrough(input, view, model.ranges, [](const Index<R>& index) { return index; }, model);
      break;
    }
  }
  checkArray(slot.arrays[0], slot.models[0]);
  checkArray(slot.arrays[1], slot.models[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  Slot<2, RowMajor, ColumnMajor> rowMajor2;
  Slot<2, ColumnMajor, RowMajor> columnMajor2;
  Slot<3, RowMajor, ColumnMajor> rowMajor3;
  Slot<3, ColumnMajor, RowMajor> columnMajor3;
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        step(input, rowMajor2, columnMajor2);
        break;
      case 1:
        step(input, columnMajor2, rowMajor2);
        break;
      case 2:
        step(input, rowMajor3, columnMajor3);
        break;
      default:
        step(input, columnMajor3, rowMajor3);
        break;
    }
  }
  return 0;
}
