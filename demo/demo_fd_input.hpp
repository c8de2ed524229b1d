#ifndef BOUNDED_ARRAY_DEMO_FD_INPUT_HPP_
#define BOUNDED_ARRAY_DEMO_FD_INPUT_HPP_

#include <array>
#include <streambuf>

namespace demo {

// A read-only stream buffer over an open file descriptor, such as standard
// input. The end of the input reads as the end of file; a failed read throws
// std::system_error with the read's errno, so that the reader can tell it
// from the end and name it (std::cin's buffer reports both as the end).
class FdInput : public std::streambuf {
 public:
  explicit FdInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 8192> buffer_{};
};

}  // namespace demo

#endif  // BOUNDED_ARRAY_DEMO_FD_INPUT_HPP_
