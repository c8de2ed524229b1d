// What a bad index is to a program: the facts of one, the program's
// violation handler, and the exception that at() throws. The checks that
// find one and the report that follows are in contracts.hpp.
#ifndef BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_
#define BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_

#include <atomic>
#include <cstddef>
#include <optional>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>

#include "index.hpp"
#include "index_range.hpp"
#include "platform.hpp"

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

  // The rank of the array or view. For a rank above 1, `axis` is the
  // dimension whose index or section is out, counted from 0 as lower(d) and
  // slice<d> count it (the report line names it counted from 1, as
  // "dimension axis + 1"), and index, lower and upper are that dimension's.
  std::size_t rank = 1;
  std::size_t axis = 0;
  // For an access that names an element of an array of rank 2 or more:
  // every index as passed and every dimension's range. Empty otherwise (for
  // rank 1, for an index that fixes one dimension, or for a block's range
  // in one). They refer to the reporter's memory: valid while the handler
  // runs.
  std::span<const IndexValue> indexes;
  std::span<const IndexRange> ranges;
  // Set when `index` is a dimension argument outside [0, rank).
  bool badDimension = false;

  // Returns the report line, without a line end:
  //   <file>:<line>: BoundedArray index <index> is outside its range [<lower>, <upper>)
  //   <file>:<line>: BoundedArray section [<index>, <sectionEnd>) is outside its range [<lower>, <upper>)
  // For an array of rank 2 or more, an access that names an element lists
  // every index and every range, and then the dimension that is out,
  // counted from 1:
  //   <file>:<line>: BoundedArray index (<i1>, <i2>, ...) is outside its range
  //       [<l1>, <u1>) x [<l2>, <u2>) x ... in dimension <d>
  // (one line, broken here to fit), and one index, or one section, in one
  // dimension ends with the same " in dimension <d>". A bad dimension
  // argument reads
  //   <file>:<line>: BoundedArray dimension <d> is outside its range [0, <rank>)
  // with <d> the argument as passed. Control bytes in the file name are
  // written as \xHH, so it is one line.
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
  // The dimension that is out, counted from 0 as lower(d) counts it; 0 for
  // rank 1. The line names it counted from 1.
  [[nodiscard]] std::size_t axis() const noexcept { return violation_.axis; }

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

}  // namespace detail

inline ViolationHandler setViolationHandler(ViolationHandler handler) noexcept {
  return detail::installedHandler.exchange(handler);
}

inline ViolationHandler violationHandler() noexcept { return detail::installedHandler.load(); }

}  // namespace bounded_array

#endif  // BOUNDED_ARRAY_DETAIL_VIOLATION_HPP_
