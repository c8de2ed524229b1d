// What happens when an index is outside its array's range: the report line,
// the program's violation handler, the default end of the process, and the
// exception that at() throws.
#ifndef BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_
#define BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_

#include <array>
#include <atomic>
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

#include "index.hpp"
#include "index_range.hpp"
#include "platform.hpp"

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

namespace bounded_array {

// The facts of one bad index, or of a bad section: the index (a section's
// first index) as the caller passed it, the range [lower, upper) it missed,
// and where the caller used it.
struct Violation {
  Violation() = default;
  constexpr Violation(IndexValue badIndex, int rangeLower, int rangeUpper, std::source_location caller,
                      std::optional<IndexValue> badSectionEnd = std::nullopt) noexcept
      : index(badIndex), lower(rangeLower), upper(rangeUpper), where(caller), sectionEnd(badSectionEnd) {}

  IndexValue index;
  int lower = 0;
  int upper = 0;
  std::source_location where;
  // Set for a section [index, sectionEnd) that is not inside [lower, upper).
  std::optional<IndexValue> sectionEnd;

  // The rank of the array: 1 for BasicBoundedArray and BasicBoundedSpan.
  // For a higher rank, `dimension` (counted from 0, as lower(d) counts) is
  // the one whose index or section is out, and index, lower and upper are
  // that dimension's.
  std::size_t rank = 1;
  std::size_t dimension = 0;
  // For an access that names an element of an array of rank 2 or more:
  // every index as passed and every dimension's range. Empty otherwise (for
  // an index that fixes one dimension, or a block's range in one). They
  // refer to the reporter's memory: valid while the handler runs.
  std::span<const IndexValue> indexes;
  std::span<const IndexRange> ranges;
  // Set when `index` is a dimension, outside [0, rank).
  bool badDimension = false;

  // Returns the report line, without a line end:
  //   <file>:<line>: BoundedArray index <index> is outside its range [<lower>, <upper>)
  //   <file>:<line>: BoundedArray section [<index>, <sectionEnd>) is outside its range [<lower>, <upper>)
  // For an array of rank 2 or more, an access that names an element lists
  // every index and every range, and then the dimension that is out,
  // counted from 1:
  //   <file>:<line>: BoundedArray index (<i1>, <i2>, ...) is outside its range
  //       [<l1>, <u1>) x [<l2>, <u2>) x ... in dimension <d>
  // (one line, broken here to fit), and one index, or one section, in one dimension ends with the same
  // " in dimension <d>". A bad dimension reads
  //   <file>:<line>: BoundedArray dimension <d> is outside its range [0, <rank>)
  // with <d> counted from 0. Control bytes in the file name are written as
  // \xHH, so it is one line.
  [[nodiscard]] std::string message() const;
};

// A function that ends the process (or the program's own way of not coming
// back) after a bad index. It must not return; one that does is followed by
// the report line and std::abort(). It is called from noexcept code, so an
// exception leaving it calls std::terminate.
using ViolationHandler = void (*)(const Violation& violation);

// Makes `handler` the one for the whole process and returns the one it
// replaces; null restores the default (flush standard output, write the
// report line to standard error, std::exit(EXIT_FAILURE)). Thread-safe.
inline ViolationHandler setViolationHandler(ViolationHandler handler) noexcept;

// Returns the handler in force; null for the default.
[[nodiscard]] inline ViolationHandler violationHandler() noexcept;

// What at() throws for a bad index: what() is the report line, and the
// facts are kept. Thrown only from builds with exceptions.
class IndexError : public std::out_of_range {
 public:
  explicit IndexError(const Violation& violation) : std::out_of_range(violation.message()), violation_(violation) {
    // They refer to the reporter's memory; the line keeps what they said.
    violation_.indexes = {};
    violation_.ranges = {};
  }

  [[nodiscard]] IndexValue index() const noexcept { return violation_.index; }
  [[nodiscard]] int lower() const noexcept { return violation_.lower; }
  [[nodiscard]] int upper() const noexcept { return violation_.upper; }
  [[nodiscard]] std::source_location where() const noexcept { return violation_.where; }
  // The dimension that is out, counted from 0; 0 for an array of rank 1.
  [[nodiscard]] std::size_t dimension() const noexcept { return violation_.dimension; }

 private:
  Violation violation_;
};

namespace detail {

// The process's one setting (see setViolationHandler) and the latch that
// lets one violation, in one thread, be reported. Both are constant-
// initialised: no start-up code runs for them.
BOUNDED_ARRAY_PROCESS_WIDE inline std::atomic<ViolationHandler> installedHandler{nullptr};
BOUNDED_ARRAY_PROCESS_WIDE inline std::atomic_flag reportStarted;
BOUNDED_ARRAY_PROCESS_WIDE inline thread_local bool reportingHere = false;

// Writes the report line for `violation` as a sequence of pieces, each
// passed to `append` as a std::string_view.
template <class Append>
void describe(const Violation& violation, Append& append) {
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
    appendDecimal(IndexValue::of(violation.dimension + 1), append);
  }
}

// Writes the report line and its line end to standard error in as few
// writes as it can (one, unless the file name is very long), through stdio,
// which still works when the program's streams are in any state.
inline void writeReportLine(const Violation& violation) noexcept {
  struct Line {
    std::array<char, 1024> text{};
    std::size_t used = 0;
    void write() noexcept {
      std::fwrite(text.data(), 1, used, stderr);
      used = 0;
    }
    void operator()(std::string_view piece) noexcept {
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
inline void flushStandardOutput() noexcept {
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
[[noreturn]] inline void reportViolation(const Violation& violation) noexcept {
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

[[nodiscard]] constexpr IndexValue exactValue(int index) noexcept { return IndexValue::of(index); }
[[nodiscard]] constexpr IndexValue exactValue(IndexValue index) noexcept { return index; }

// The one exit for every failed check, kept out of line and cold so that the
// checked access stays a compare or two and a never-taken branch. The facts
// are passed as scalars, in registers, and the int index as an int: as an
// object, or as an IndexValue made before the call, the caller's loop would
// build it on every pass for this path's sake. Deliberately not constexpr:
// reaching it during constant evaluation makes the expression ill-formed.
template <class Index>  // int or IndexValue
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void indexOutOfRange(Index index, int lower, int upper,
                                                                  std::source_location where) noexcept {
  reportViolation(Violation{exactValue(index), lower, upper, where});
}

// The exit for a section [first, last) not inside [lower, upper): of an
// array of rank 1, or of one dimension of an array of rank `rank`.
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void sectionOutOfRange(IndexValue first, IndexValue last, int lower,
                                                                           int upper, std::source_location where,
                                                                           std::size_t dimension = 0,
                                                                           std::size_t rank = 1) noexcept {
  Violation violation{first, lower, upper, where, last};
  violation.dimension = dimension;
  violation.rank = rank;
  reportViolation(violation);
}

// What at() does with a bad index: throws, or without exceptions, does what
// element() does.
template <class Index>  // int or IndexValue
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void throwIndexError(Index index, int lower, int upper,
                                                                  std::source_location where) {
#if BOUNDED_ARRAY_HAS_EXCEPTIONS
  throw IndexError(Violation{exactValue(index), lower, upper, where});
#else
  indexOutOfRange(index, lower, upper, where);
#endif
}

}  // namespace detail

inline std::string Violation::message() const {
  std::string line;
  auto append = [&line](std::string_view piece) { line += piece; };
  detail::describe(*this, append);
  return line;
}

inline ViolationHandler setViolationHandler(ViolationHandler handler) noexcept {
  return detail::installedHandler.exchange(handler);
}

inline ViolationHandler violationHandler() noexcept { return detail::installedHandler.load(); }

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_
