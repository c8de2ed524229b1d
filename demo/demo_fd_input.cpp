/*
 * Refills a stream buffer from a descriptor, repeating reads that a signal interrupted and keeping
 * the end of input apart from failure.
 */
#include "demo_fd_input.hpp"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace demo {

FdInput::int_type FdInput::underflow() {
  ssize_t count = 0;
  do {
    count = read(descriptor_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    throw std::system_error(errno, std::generic_category(), "read");
  }
  if (count == 0) {
    return traits_type::eof();
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  // to_int_type keeps a 0xff byte distinct from eof().
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace demo
