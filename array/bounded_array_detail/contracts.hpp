// Every check that an array or view makes, and every way out when one
// fails: a bad index, section, shift or dimension (reported by the
// program's policy, see violation.hpp), and a bound, count or argument that
// no array can take (an exception). A check site elsewhere is one call to a
// function here.
#ifndef BOUNDED_ARRAY_DETAIL_CONTRACTS_HPP_
#define BOUNDED_ARRAY_DETAIL_CONTRACTS_HPP_

#include <array>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ios>
#include <optional>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "index.hpp"
#include "index_range.hpp"
#include "platform.hpp"
#include "violation.hpp"

// The pending output of std::cout is written before the report line. Before
// release 13, libstdc++'s <iostream> gives every translation unit that
// includes it a static initialiser; there the stream is named by its symbol
// instead, so that including this library adds none.
#if defined(__GLIBCXX__) && defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13 && !_GLIBCXX_INLINE_VERSION
#include <ostream>
namespace bounded_array::detail {
BOUNDED_ARRAY_PROCESS_WIDE extern std::ostream standardOutputStream __asm__("_ZSt4cout");
[[nodiscard]] inline std::ostream& standardOutput() noexcept { return standardOutputStream; }
}  // namespace bounded_array::detail
#else
#include <iostream>
namespace bounded_array::detail {
[[nodiscard]] inline std::ostream& standardOutput() noexcept { return std::cout; }
}  // namespace bounded_array::detail
#endif

namespace bounded_array::detail {

// ---------------------------------------------------------------------------
// The report line. Its writers are cold, and the line's append is not
// inlined: every translation unit that checks compiles them, and they run
// at most once, so they are compiled for size.

// Passes `value` in signed decimal to `append` as a std::string_view.
template <class Append>
void appendDecimal(IndexValue value, Append& append) {
  std::array<char, 21> text{};  // a sign and the 20 digits of 2^64 - 1
  std::size_t first = text.size();
  std::uint64_t rest = value.magnitude;
  do {
    text[--first] = static_cast<char>('0' + (rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (value.negative) {
    text[--first] = '-';
  }
  append(std::string_view(text.data() + first, text.size() - first));
}

// Writes the report line for `violation` as a sequence of pieces, each
// passed to `append` as a std::string_view.
template <class Append>
[[gnu::cold]] void describe(const Violation& violation, Append& append) {
  constexpr std::string_view hexDigits = "0123456789abcdef";
  const std::string_view file = violation.where.file_name();
  std::size_t start = 0;
  for (std::size_t at = 0; at < file.size(); ++at) {
    const auto byte = static_cast<unsigned char>(file[at]);
    if (byte < 0x20 || byte == 0x7f) {
      append(file.substr(start, at - start));
      const std::array<char, 4> escaped = {'\\', 'x', hexDigits[byte >> 4U], hexDigits[byte & 0xfU]};
      append(std::string_view(escaped.data(), escaped.size()));
      start = at + 1;
    }
  }
  append(file.substr(start));

  append(":");
  appendDecimal(IndexValue::of(violation.where.line()), append);
  const auto appendRange = [&append](int lower, int upper) {
    append("[");
    appendDecimal(IndexValue::of(lower), append);
    append(", ");
    appendDecimal(IndexValue::of(upper), append);
    append(")");
  };
  if (violation.badDimension) {
    append(": BoundedArray dimension ");
    appendDecimal(violation.index, append);
    append(" is outside its range ");
    appendRange(0, static_cast<int>(violation.rank));
    return;
  }
  const bool whole = violation.ranges.size() > 1 && violation.indexes.size() == violation.ranges.size();
  if (violation.sectionEnd) {
    append(": BoundedArray section [");
    appendDecimal(violation.index, append);
    append(", ");
    appendDecimal(*violation.sectionEnd, append);
    append(")");
  } else if (whole) {
    const char* separator = ": BoundedArray index (";
    for (const IndexValue& index : violation.indexes) {
      append(separator);
      appendDecimal(index, append);
      separator = ", ";
    }
    append(")");
  } else {
    append(": BoundedArray index ");
    appendDecimal(violation.index, append);
  }
  append(" is outside its range ");
  if (whole) {
    const char* separator = "";
    for (const IndexRange& range : violation.ranges) {
      append(separator);
      appendRange(range.lower(), range.upper());
      separator = " x ";
    }
  } else {
    appendRange(violation.lower, violation.upper);
  }
  if (violation.rank > 1) {
    append(" in dimension ");
    appendDecimal(IndexValue::of(violation.axis + 1), append);
  }
}

// Writes the report line and its line end to standard error in as few
// writes as it can (one, unless the file name is very long), through stdio,
// which still works when the program's streams are in any state.
[[gnu::cold]] inline void writeReportLine(const Violation& violation) noexcept {
  struct Line {
    std::array<char, 1024> text{};
    std::size_t used = 0;
    void write() noexcept {
      std::fwrite(text.data(), 1, used, stderr);
      used = 0;
    }
    [[gnu::noinline]] void operator()(std::string_view piece) noexcept {
      while (!piece.empty()) {
        if (used == text.size()) {
          write();
        }
        const std::size_t taken = piece.copy(text.data() + used, text.size() - used);
        used += taken;
        piece.remove_prefix(taken);
      }
    }
  } line;
  describe(violation, line);
  line("\n");
  line.write();
  std::fflush(stderr);
}

// Writes what the program has written to standard output and not yet
// flushed, through std::cout and through stdio. A reader of standard output
// that has gone must not kill the process before the report is written, so
// SIGPIPE is ignored from here on; the process is ending.
[[gnu::cold]] inline void flushStandardOutput() noexcept {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Ensures the standard streams exist even if nothing else made them.
  const std::ios_base::Init streams;
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  try {
    standardOutput().flush();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a stream set to throw on failure has nothing more to write
  }
#else
  standardOutput().flush();
#endif
  std::fflush(stdout);
}

// Reports `violation` by the program's policy; never returns.
//
// The first violation in the process is reported; one in another thread
// meanwhile or afterwards waits for ever (keeping whatever locks it holds),
// so the process ends once, with one line. One raised while this thread
// reports (inside the handler, or in a destructor that this std::exit
// runs) writes its line and aborts. Not async-signal-safe.
[[noreturn]] [[gnu::cold]] inline void reportViolation(const Violation& violation) noexcept {
  if (reportingHere) {
    writeReportLine(violation);
    std::abort();
  }
  // Marked before the latch is taken, so that no moment is left in which
  // this thread holds the latch but would wait on it.
  reportingHere = true;
  if (reportStarted.test_and_set()) {
    for (;;) {
      reportStarted.wait(true);
    }
  }
  if (const ViolationHandler handler = installedHandler.load()) {
    handler(violation);
    writeReportLine(violation);
    std::abort();
  }
  flushStandardOutput();
  writeReportLine(violation);
  std::exit(EXIT_FAILURE);
}

// ---------------------------------------------------------------------------
// The exits. Each is out of line and cold, so that a check stays a compare
// or two and a never-taken branch, and takes its facts as scalars, in
// registers: as objects made before the call, the caller's loop would build
// them on every pass for this path's sake. None is constexpr: reaching one
// during constant evaluation makes the expression ill-formed.

// The parameter types of the functions that take one range, or one bound,
// per dimension.
template <std::size_t>
using RangeFor = IndexRange;
template <std::size_t>
using BoundFor = int;
template <std::size_t>
using FlagFor = bool;
template <std::size_t>
using MagnitudeFor = std::uint64_t;
template <std::size_t>
using ValueFor = IndexValue;
template <std::size_t>
using PlaceFor = std::source_location;

// What a failed check does: end the process (element, operator[]) or throw
// (at).
enum class OnViolation : bool { exit, raise };

[[nodiscard]] constexpr IndexValue exactValue(int index) noexcept { return IndexValue::of(index); }
[[nodiscard]] constexpr IndexValue exactValue(IndexValue index) noexcept { return index; }

// Reports `violation` as `onViolation` says: throws IndexError, or (also
// without exceptions) ends as the policy says.
template <OnViolation onViolation>
[[noreturn]] void raiseOrReport(const Violation& violation) noexcept(onViolation == OnViolation::exit) {
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  if constexpr (onViolation == OnViolation::raise) {
    // cppcheck-suppress throwInNoexceptFunction ; noexcept(false) here: cppcheck does not evaluate the condition
    throw IndexError(violation);
  }
#endif
  reportViolation(violation);
}

// A bad index of an array or view of rank 1: `index` is an int, or the
// IndexValue of a wider one.
template <class Index>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void indexOutOfRange(Index index, int lower, int upper,
                                                                  std::source_location where) noexcept {
  reportViolation(Violation{exactValue(index), lower, upper, where});
}

// What at() does with a bad index of rank 1: throws, or without exceptions,
// does what element() does.
template <class Index>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void throwIndexError(Index index, int lower, int upper,
                                                                  std::source_location where) {
  raiseOrReport<OnViolation::raise>(Violation{exactValue(index), lower, upper, where});
}

// A bad index of an access to an element of an array of rank `Rank` (2 or
// more): reports every index, every range and the first dimension out,
// naming the call's place, or the first index's own (see placeOf). It takes
// the fields of the call site, the ranges and the indexes as they are, each
// a scalar, and works the report out here: the less code a check site has
// on its failure path, the more of a loop GCC inlines before it first looks
// at the loop, which is where it proves the indexes of a loop over a view's
// own ranges in range, and then vectorises the loop; and an aggregate
// passed in memory would need a temporary whose lifetime the caller's loop
// starts on every pass, which keeps clang at -O2 from moving the check out.
template <OnViolation onViolation, std::size_t Rank, std::size_t... D>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void elementOutOfRange(
    std::index_sequence<D...> /*dimensions*/, std::source_location callerWhere, bool callerGiven, BoundFor<D>... lower,
    BoundFor<D>... upper, BoundFor<D>... narrow, FlagFor<D>... fits, FlagFor<D>... negative,
    MagnitudeFor<D>... magnitude, PlaceFor<D>... where,
    FlagFor<D>... given) noexcept(onViolation == OnViolation::exit) {
  static_assert(sizeof...(D) == Rank);
  const std::array<IndexValue, Rank> indexes{(fits ? IndexValue::of(narrow) : IndexValue{negative, magnitude})...};
  const std::array<IndexRange, Rank> ranges{IndexRange(lower, upper)...};
  // The first dimension out, whatever order the checks were made in.
  std::size_t axis = 0;
  while (axis + 1 < Rank && IndexValue::of(ranges[axis].lower()) <= indexes[axis] &&
         indexes[axis] < IndexValue::of(ranges[axis].upper())) {
    ++axis;
  }
  std::source_location place = callerWhere;
  if (!callerGiven) {
    const std::array<bool, Rank> named{given...};
    const std::array<std::source_location, Rank> places{where...};
    for (std::size_t d = 0; d < Rank; ++d) {
      if (named[d]) {
        place = places[d];
        break;
      }
    }
  }
  Violation violation{indexes[axis], ranges[axis].lower(), ranges[axis].upper(), place};
  violation.rank = Rank;
  violation.axis = axis;
  violation.indexes = indexes;
  violation.ranges = ranges;
  raiseOrReport<onViolation>(violation);
}

// A section [first, last) not inside [lower, upper): of an array of rank 1,
// or of dimension `axis` of one of rank `rank`.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void sectionOutOfRange(IndexValue first, IndexValue last, int lower,
                                                                           int upper, std::source_location where,
                                                                           std::size_t axis,
                                                                           std::size_t rank) noexcept {
  Violation violation{first, lower, upper, where, last};
  violation.axis = axis;
  violation.rank = rank;
  reportViolation(violation);
}

// An index that fixes dimension `axis` of an array of rank `rank`.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void fixedIndexOutOfRange(IndexValue index, int lower, int upper,
                                                                              std::size_t axis, std::size_t rank,
                                                                              std::source_location where) noexcept {
  Violation violation{index, lower, upper, where};
  violation.rank = rank;
  violation.axis = axis;
  reportViolation(violation);
}

// A dimension argument, as passed, outside [0, rank).
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void dimensionOutOfRange(IndexValue dimension, std::size_t rank,
                                                                             std::source_location where) noexcept {
  Violation violation{dimension, 0, static_cast<int>(rank), where};
  violation.rank = rank;
  violation.badDimension = true;
  reportViolation(violation);
}

// Throws Error(message), or without exceptions, writes the message and
// aborts: for an argument that no array of these ranges can take.
template <class Error>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void refuseArgument(const char* message) {
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  throw Error(message);
#else
  std::fputs(message, stderr);
  std::fputs("\n", stderr);
  std::abort();
#endif
}

// A count or bound, named by `what`, that is not a value of int: throws
// std::length_error "BoundedArray <what> <value> does not fit in int".
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void boundOutOfRange(IndexValue value, std::string_view what) {
  std::string message = "BoundedArray ";
  message += what;
  message += ' ';
  auto append = [&message](std::string_view piece) { message += piece; };
  appendDecimal(value, append);
  message += " does not fit in int";
  refuseArgument<std::length_error>(message.c_str());
}

// ---------------------------------------------------------------------------
// The checks.

// Refuses, as refuseArgument does, an argument for which `holds` is false.
template <class Error>
constexpr void requireArgument(bool holds, const char* message) {
  if (!holds) [[unlikely]] {
    refuseArgument<Error>(message);
  }
}

template <ArithmeticOrEnum I>
[[nodiscard]] constexpr int intBound(I bound, std::string_view what) {
  refuseUnlessIndex<I>();
  if constexpr (IndexType<I>) {
    const auto value = integerValue(bound);
    if (!fitsInInt(value)) [[unlikely]] {
      boundOutOfRange(IndexValue::of(bound), what);
    }
    return static_cast<int>(value);
  } else {
    return 0;
  }
}

// [lower, lower + count), or a refusal (std::length_error) when lower +
// count is not a value of int.
[[nodiscard]] constexpr IndexRange countedRange(int lower, std::size_t count) {
  const auto room = static_cast<std::uint64_t>(std::int64_t{INT_MAX} - lower);
  if (count > room) [[unlikely]] {
    // The sum, exact in unsigned arithmetic where it is below 2^64 (it is
    // positive here); beyond, the count itself is what does not fit.
    const auto shift = static_cast<std::uint64_t>(static_cast<std::int64_t>(lower));
    if (lower > 0 && std::uint64_t{count} > UINT64_MAX - shift) {
      boundOutOfRange(IndexValue{false, std::uint64_t{count}}, "count");
    }
    boundOutOfRange(IndexValue{false, std::uint64_t{count} + shift}, "upper bound");
  }
  return {lower, static_cast<int>(lower + static_cast<std::int64_t>(count))};
}

// The product of `extents`, or a refusal (std::length_error) when it is
// beyond PTRDIFF_MAX; 0 when any extent is 0, whatever the others are.
template <std::size_t Rank>
[[nodiscard]] constexpr std::size_t elementCount(const Ranges<Rank>& ranges) {
  for (const IndexRange& range : ranges) {
    if (range.empty()) {
      return 0;
    }
  }
  std::size_t count = 1;
  for (const IndexRange& range : ranges) {
    const std::size_t extent = range.size();
    requireArgument<std::length_error>(count <= std::size_t{PTRDIFF_MAX} / extent,
                                       "BoundedArray element count is beyond PTRDIFF_MAX");
    count *= extent;
  }
  return count;
}

// Two forms of the same test, each the one a compiler's optimiser handles.
// Both are always compiled, so that the tests of every build exercise both.

// Two compares whose exits clang can count in a loop: the upper bound
// signed, as a loop's own end test is, and the lower one as the 64-bit
// offset from it against 2^32, which only a negative offset reaches (two
// ints are less than 2^32 apart). Over the array's own indexes clang proves
// both and removes them; over a caller's range it works out from both where
// the loop would leave and runs the iterations before that as vectors.
// One compare of the offset against the extent keeps the last iterations of
// an own-range loop checked, and `index < first` cannot be counted.
struct CountedCompares {
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE static constexpr bool outside(int index, int first, int last) noexcept {
    const auto offset = static_cast<std::uint64_t>(static_cast<std::int64_t>(index) - first);
    return index >= last || offset >= (std::uint64_t{1} << 32U);
  }
};

// Two signed compares: the form that GCC proves in a loop from lower() to
// upper().
struct TwoCompares {
  [[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE static constexpr bool outside(int index, int first, int last) noexcept {
    return index < first || index >= last;
  }
};

// The form each rank checks with. Rank 1 is walked mostly over one range,
// the array's own or a caller's. Ranks 2 and up mostly by one loop per
// dimension over its own indexes, where clang proves two compares true and
// removes them, and where the counted form slows the loops whose checks
// stay (docs/design.md, "The check form per rank").
template <std::size_t Rank>
#if defined(__clang__)
using CheckFormFor = std::conditional_t<Rank == 1, CountedCompares, TwoCompares>;
#else
using CheckFormFor = TwoCompares;
#endif

// Returns the offset of `index` from `first`, or, when it is outside
// [first, last) (first <= last), reports it as `onViolation` says, naming
// `where`. The caller reads both bounds before the call, so that neither
// load is speculated past the branch, which would cost it its alias
// information.
template <OnViolation onViolation, class Form = CheckFormFor<1>>
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::size_t checkedOffset(
    const LocatedIndex& index, int first, int last,
    std::source_location where) noexcept(onViolation == OnViolation::exit) {
  // Two tests, so that for an int index, where the first is known false,
  // what remains is the int check and nothing else.
  if (!index.fitsInInt()) [[unlikely]] {
    if constexpr (onViolation == OnViolation::exit) {
      indexOutOfRange(index.wide(), first, last, where);
    } else {
      throwIndexError(index.wide(), first, last, where);
    }
  }
  if (Form::outside(index.narrow(), first, last)) [[unlikely]] {
    if constexpr (onViolation == OnViolation::exit) {
      indexOutOfRange(index.narrow(), first, last, where);
    } else {
      throwIndexError(index.narrow(), first, last, where);
    }
  }
  return static_cast<std::size_t>(static_cast<std::int64_t>(index.narrow()) - first);
}
// The same, naming the place the index was made.
template <OnViolation onViolation, class Form = CheckFormFor<1>>
[[nodiscard]] constexpr std::size_t checkedOffset(const LocatedIndex& index, int first,
                                                  int last) noexcept(onViolation == OnViolation::exit) {
  return checkedOffset<onViolation, Form>(index, first, last, index.where());
}

// An index as its caller passed it, read from its fields here rather than
// through a call, which on the failure path would keep every index of a
// loop in memory, stored again on every pass.
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr IndexValue valueOf(const LocatedIndex& index) noexcept {
  return index.fitsInInt() ? IndexValue::of(index.narrow()) : index.wide();
}

// Calls elementOutOfRange for the access at (index...) of an array over
// `ranges`. Always inlined: GCC 12 vectorises none of the loops around a
// check whose failure branch calls the exit itself rather than through an
// inlined function (measured; docs/design.md, "The plain neighbour loops").
template <OnViolation onViolation, std::size_t Rank, std::size_t... D>
[[noreturn]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr void reportElement(
    const Ranges<Rank>& ranges, std::index_sequence<D...> dimensions, CallSite caller,
    const IndexFor<D>&... index) noexcept(onViolation == OnViolation::exit) {
  const IndexRange* const range = ranges.data();
  elementOutOfRange<onViolation, Rank>(dimensions, caller.where(), caller.given(), range[D].lower()...,
                                       range[D].upper()..., index.narrow()..., index.fitsInInt()...,
                                       index.wide().negative..., index.wide().magnitude..., index.where()...,
                                       index.placeGiven()...);
}

// Checks each index of an access to an element of an array of rank 2 or
// more against its dimension's range, in `Order`; the first one out in
// dimension order is reported, with every index and range, as
// `onViolation` says, naming placeOf(caller, index...). What is tested is
// copied to plain arrays first, without a call per element: a reference to
// an index kept in a closure or a tuple takes its address, and GCC then
// keeps every index of a loop in memory; and every call left to inline
// counts against GCC's limit on how far a function may grow, past which it
// stops inlining before it has proved the indexes of a loop in range.
template <OnViolation onViolation, std::size_t Rank, std::size_t... D, std::size_t... Order>
BOUNDED_ARRAY_ALWAYS_INLINE constexpr void checkIndexes(const Ranges<Rank>& ranges,
                                                        std::index_sequence<D...> dimensions,
                                                        std::index_sequence<Order...> /*order*/, CallSite caller,
                                                        const IndexFor<D>&... index) noexcept(onViolation ==
                                                                                              OnViolation::exit) {
  const bool fits[] = {index.fitsInInt()...};
  const int at[] = {index.narrow()...};
  const IndexRange* const range = ranges.data();
#if defined(__clang__)
  // Every bound read before the first test, as checkedOffset's callers do:
  // clang otherwise speculates the later dimensions' loads above the
  // earlier tests, drops their alias information doing so, and reloads them
  // on every row of a loop that stores to the elements. GCC is given the
  // loads where they are used: reading them first slows its stencils.
  const int lowers[] = {range[D].lower()...};
  const int uppers[] = {range[D].upper()...};
  const auto outside = [&](std::size_t d) BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA {
    return CheckFormFor<Rank>::outside(at[d], lowers[d], uppers[d]);
  };
#else
  const auto outside = [&](std::size_t d) BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA {
    return CheckFormFor<Rank>::outside(at[d], range[d].lower(), range[d].upper());
  };
#endif
#if defined(__clang__)
  // A call per dimension: one call for all of them slows clang's plain
  // loops, whose checks are kept, by up to 1.7 times.
  ((!fits[Order] || outside(Order) ? reportElement<onViolation, Rank>(ranges, dimensions, caller, index...)
                                   : static_cast<void>(0)),
   ...);
#else
  // One call for all the dimensions' tests, and the tests in one condition
  // rather than in a lambda, which made GCC's stencils slower: a call per
  // dimension made them too large for GCC to vectorise.
  if (((!fits[Order] || outside(Order)) || ...)) [[unlikely]] {
    reportElement<onViolation, Rank>(ranges, dimensions, caller, index...);
  }
#endif
}

// Returns `index`, which fixes dimension `axis` of an array of rank `rank`,
// when it is in `range`; reports it as one index in that dimension
// otherwise.
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr int checkedFixedIndex(const IndexRange& range,
                                                                          const LocatedIndex& index, std::size_t axis,
                                                                          std::size_t rank,
                                                                          std::source_location where) noexcept {
  const int first = range.lower();
  const int last = range.upper();
  if (!index.fitsInInt() || CheckFormFor<1>::outside(index.narrow(), first, last)) [[unlikely]] {
    fixedIndexOutOfRange(valueOf(index), first, last, axis, rank, where);
  }
  return index.narrow();
}

// Returns `dimension`, an argument of any IndexType, as a dimension of an
// array of rank `rank`, or reports it when it is outside [0, rank).
template <ArithmeticOrEnum I>
[[nodiscard]] constexpr std::size_t checkedDimension(I dimension, std::size_t rank,
                                                     std::source_location where) noexcept {
  const LocatedIndex located(dimension);
  if (!located.fitsInInt() || located.narrow() < 0 || static_cast<std::size_t>(located.narrow()) >= rank) [[unlikely]] {
    dimensionOutOfRange(valueOf(located), rank, where);
  }
  return static_cast<std::size_t>(located.narrow());
}

struct Section {
  IndexRange range;
  std::size_t offset = 0;  // of the section's first element from the whole's first
};

// The section [first, last) of `whole`, or [first, first) when last <=
// first. It must lie inside `whole`, except that an empty section may lie
// anywhere its first index is a value of int (its offset is then 0). Any
// other is reported as a bad section (of dimension `axis`, for a rank above
// 1). Inlined: out of line, clang passes the two indexes through the stack
// and the call costs more than a loop over a short section.
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Section sectionOf(const IndexRange& whole,
                                                                      const LocatedIndex& first,
                                                                      const LocatedIndex& last,
                                                                      std::source_location where, std::size_t axis = 0,
                                                                      std::size_t rank = 1) noexcept {
  const bool empty = valueOf(last) <= valueOf(first);
  const bool inside =
      first.fitsInInt() &&
      (empty || (last.fitsInInt() && whole.lower() <= first.narrow() && last.narrow() <= whole.upper()));
  if (!inside) [[unlikely]] {
    sectionOutOfRange(valueOf(first), valueOf(last), whole.lower(), whole.upper(), where, axis, rank);
  }
  // One return, its parts chosen by value: from two returns clang merges
  // the two sections as packed words, which hides a block's bounds from
  // the checks of a loop over its indexes.
  const int at = first.narrow();
  const bool reachable = !empty || (whole.lower() <= at && at <= whole.upper());
  return Section{IndexRange(at, empty ? at : last.narrow()), reachable ? whole.offsetOf(at) : 0};
}

// The exit for a range `part` of dimension `axis` moved by `by` out of
// `whole`: names the moved range, each bound exact unless its magnitude
// passes 2^64 - 1, where it stops.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void shiftOutOfRange(IndexRange part, IndexValue by,
                                                                         IndexRange whole, std::size_t axis,
                                                                         std::size_t rank,
                                                                         std::source_location where) noexcept {
  const auto moved = [&by](int bound) {
    const IndexValue base = IndexValue::of(bound);
    if (base.negative == by.negative) {
      const std::uint64_t sum = base.magnitude + by.magnitude;
      return IndexValue{base.negative, sum < base.magnitude ? UINT64_MAX : sum};
    }
    if (base.magnitude >= by.magnitude) {
      const std::uint64_t rest = base.magnitude - by.magnitude;
      return IndexValue{base.negative && rest != 0, rest};
    }
    return IndexValue{by.negative, by.magnitude - base.magnitude};
  };
  sectionOutOfRange(moved(part.lower()), moved(part.upper()), whole.lower(), whole.upper(), where, axis, rank);
}

// A shift that is not an int, as one that moves a range of ints exactly as
// it does. An offset that is not an int may still move a range of ints onto
// ints ([INT_MIN, INT_MIN + 3) by 2^31 is [0, 3)), but one of 2^33 or more
// in magnitude moves it past every int. Below that, exact in 64 bits. Out
// of line, as it is rare, so that the check in line stays small.
[[nodiscard]] [[gnu::cold]] [[gnu::noinline]] constexpr std::int64_t wideShift(IndexValue by) noexcept {
  constexpr std::int64_t farthest = std::int64_t{1} << 33;
  const std::optional<std::int64_t> wide = by.signedValue();
  return wide && *wide > -farthest && *wide < farthest ? *wide : farthest;
}

// Where `part` lies once moved by `shift`: the offset of its lower bound
// from whole's, and whether it leaves whole. An empty part leaves nothing:
// its offset is 0.
struct Shift {
  std::int64_t offset;
  bool outside;
};
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr Shift shiftOf(const IndexRange& whole, const IndexRange& part,
                                                                  std::int64_t shift) noexcept {
  if (part.empty()) {
    return {0, false};
  }
  const std::int64_t first = std::int64_t{part.lower()} + shift;
  const std::int64_t last = std::int64_t{part.upper()} + shift;
  return {first - whole.lower(), first < whole.lower() || last > whole.upper()};
}

// A shift exact in 64 bits where it can move a range of ints onto ints: an
// offset that is not an int may still ([INT_MIN, INT_MIN + 3) by 2^31 is
// [0, 3)), but one of 2^33 or more in magnitude moves it past every int.
[[nodiscard]] BOUNDED_ARRAY_ALWAYS_INLINE constexpr std::int64_t shiftBy(const LocatedIndex& by) noexcept {
  return by.fitsInInt() ? std::int64_t{by.narrow()} : wideShift(by.wide());
}

// Reports, as shiftOutOfRange, the first dimension in which `part` moved
// by `by` leaves `whole`: the test the caller made, from the offsets' values
// (wideShift of an int is the int).
template <std::size_t... D>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void shiftsOutOfRange(std::index_sequence<D...> /*dimensions*/,
                                                                   std::source_location where, RangeFor<D>... whole,
                                                                   RangeFor<D>... part, ValueFor<D>... by) noexcept {
  const auto report = [&](std::size_t d, const IndexRange& all, const IndexRange& moved, IndexValue offset) {
    if (shiftOf(all, moved, wideShift(offset)).outside) {
      shiftOutOfRange(moved, offset, all, d, sizeof...(D), where);
    }
  };
  (report(D, whole, part, by), ...);
  std::abort();  // not reached: the caller found a dimension out
}

// Checks every index of `indexes` against `whole` in one pass that has no
// branch per index, and reports the first bad one, in order, as an access
// would. For an index type whose every value is an int, the pass tests each
// index's offset from lower(), in 32-bit unsigned arithmetic, against the
// extent (an index is valid exactly when that offset is below it) and ors
// the results; for a wider type, the least and the greatest index decide.
template <IndexType I>
constexpr void checkAll(const IndexRange& whole, std::span<const I> indexes, std::source_location where) noexcept {
  if (indexes.empty()) {
    return;
  }
  bool allInside = true;
  if constexpr (alwaysFitsInInt<decltype(integerValue(I{}))>) {
    const auto first = static_cast<std::uint32_t>(whole.lower());
    const auto extent = static_cast<std::uint32_t>(whole.size());
    const auto outside = [&](I index) BOUNDED_ARRAY_ALWAYS_INLINE_LAMBDA {
      const auto offset = static_cast<std::uint32_t>(static_cast<int>(integerValue(index))) - first;
      return static_cast<std::uint32_t>(offset >= extent);
    };
    std::uint32_t any = 0;
#if defined(__clang__)
    for (const I index : indexes) {
      any |= outside(index);
    }
#else
    // Eight results apart, a block of eight indexes at a time: GCC at -O2
    // vectorises no loop here, but does vectorise the block. clang
    // vectorises the loop, and runs slower with the blocks.
    constexpr std::size_t lanes = 8;
    std::uint32_t blocks[lanes] = {};
    const I* const at = indexes.data();
    const std::size_t count = indexes.size();
    std::size_t k = 0;
    for (; count - k >= lanes; k += lanes) {
      for (std::size_t lane = 0; lane < lanes; ++lane) {
        blocks[lane] |= outside(at[k + lane]);
      }
    }
    for (; k < count; ++k) {
      any |= outside(at[k]);
    }
    for (const std::uint32_t block : blocks) {
      any |= block;
    }
#endif
    allInside = any == 0;
  } else {
    auto least = integerValue(indexes.front());
    auto greatest = least;
    for (const I index : indexes) {
      const auto value = integerValue(index);
      least = value < least ? value : least;
      greatest = value > greatest ? value : greatest;
    }
    allInside = whole.contains(least) && whole.contains(greatest);
  }
  if (allInside) [[likely]] {
    return;
  }
  for (const I index : indexes) {
    static_cast<void>(checkedOffset<OnViolation::exit>(LocatedIndex(index), whole.lower(), whole.upper(), where));
  }
}

}  // namespace bounded_array::detail

namespace bounded_array {

inline std::string Violation::message() const {
  std::string line;
  auto append = [&line](std::string_view piece) { line += piece; };
  detail::describe(*this, append);
  return line;
}

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_CONTRACTS_HPP_
