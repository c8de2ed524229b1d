#include <cstdlib>
#include <iostream>

#include <unistd.h>

#include "demo_fd_input.hpp"
#include "dialogue.hpp"
#include "pause.hpp"

int main() {
  // Standard input through a buffer that reports read errors with their
  // reason; std::cin's would report them as the end of the input.
  demo::FdInput standardInput(STDIN_FILENO);
  std::istream in(&standardInput);
  const int status = demo::runDialogue(in, std::cout, std::cerr);
  if (status == EXIT_SUCCESS) {
    demo::pauseIfInteractive(std::cout);
  }
  return status;
}
