// How a distributed program ends on a bad index or an MPI error: one line
// on standard error, prefixed with the process's rank in MPI_COMM_WORLD,
// and then MPI_Abort, which ends every process of the job.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_FAILURE_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_FAILURE_HPP_

#include <mpi.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <string_view>

#include <bounded_array>

namespace bounded_array::mpi {

namespace detail {

// The rank in MPI_COMM_WORLD, or -1 before MPI_Init and after MPI_Finalize.
[[nodiscard]] inline int worldRank() noexcept {
  int initialized = 0;
  int finalized = 0;
  MPI_Initialized(&initialized);
  MPI_Finalized(&finalized);
  if (initialized == 0 || finalized != 0) {
    return -1;
  }
  int rank = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &rank);
  return rank;
}

// Writes "rank <r>: <line>" to standard error in one write, after what the
// program has written to standard output, and ends the job with status 1.
// Outside MPI_Init ... MPI_Finalize, "rank ?: " and std::_Exit(1).
[[noreturn]] inline void abortJob(std::string_view line) noexcept {
  bounded_array::detail::flushStandardOutput();
  const int rank = worldRank();
  std::string text = "rank ";
  text += rank < 0 ? std::string("?") : std::to_string(rank);
  text += ": ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  if (rank >= 0) {
    MPI_Abort(MPI_COMM_WORLD, 1);
  }
  std::_Exit(1);
}

// MPI's description of `code`.
[[nodiscard]] inline std::string errorString(int code) {
  std::array<char, MPI_MAX_ERROR_STRING> text{};
  int length = 0;
  if (MPI_Error_string(code, text.data(), &length) != MPI_SUCCESS) {
    return "MPI error code " + std::to_string(code);
  }
  return {text.data(), static_cast<std::size_t>(length)};
}

// Returns when `code`, the result of the MPI function `call`, is
// MPI_SUCCESS; otherwise ends the job with
//   rank <r>: <file>:<line>: <call> failed: <MPI's description>
// (reached where a communicator returns its errors instead of raising them).
inline void check(int code, std::string_view call,
                  std::source_location where = std::source_location::current()) noexcept {
  if (code != MPI_SUCCESS) [[unlikely]] {
    std::string line = where.file_name();
    line += ':';
    line += std::to_string(where.line());
    line += ": ";
    line += call;
    line += " failed: ";
    line += errorString(code);
    abortJob(line);
  }
}

// The error handler of installAbortHandlers: "rank <r>: MPI error: <MPI's
// description>". Its form is the one MPI_Comm_create_errhandler takes.
// NOLINTNEXTLINE(readability-non-const-parameter): the form MPI takes
inline void raiseMpiError(MPI_Comm* /*communicator*/, int* code, ...) { abortJob("MPI error: " + errorString(*code)); }

}  // namespace detail

// The violation handler of installAbortHandlers: the library's report line,
// prefixed with the rank, and the end of the job.
[[noreturn]] inline void abortJobOnViolation(const Violation& violation) noexcept {
  detail::abortJob(violation.message());
}

// Makes a bad index on any process, and an MPI error raised on
// MPI_COMM_WORLD, MPI_COMM_SELF or a communicator made from them after
// this call, end the whole job with status 1 and one line on standard
// error:
//   rank <r>: <the library's report line>
//   rank <r>: MPI error: <MPI's description of the error>
// where <r> is the process's rank in MPI_COMM_WORLD. Replaces the
// process's violation handler (returned, as setViolationHandler returns
// it) and the error handlers of MPI_COMM_WORLD and MPI_COMM_SELF. Call it
// after MPI_Init, on every process.
inline ViolationHandler installAbortHandlers() {
  MPI_Errhandler handler = MPI_ERRHANDLER_NULL;
  detail::check(MPI_Comm_create_errhandler(&detail::raiseMpiError, &handler), "MPI_Comm_create_errhandler");
  detail::check(MPI_Comm_set_errhandler(MPI_COMM_WORLD, handler), "MPI_Comm_set_errhandler");
  detail::check(MPI_Comm_set_errhandler(MPI_COMM_SELF, handler), "MPI_Comm_set_errhandler");
  // The communicators keep it.
  detail::check(MPI_Errhandler_free(&handler), "MPI_Errhandler_free");
  return setViolationHandler(&abortJobOnViolation);
}

}  // namespace bounded_array::mpi

#endif  // BOUNDED_ARRAY_MPI_DETAIL_FAILURE_HPP_
