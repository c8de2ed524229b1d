#include <cstdlib>
#include <iostream>

#include "dialogue.hpp"
#include "pause.hpp"

int main() {
  const int status = demo::runDialogue(std::cin, std::cout, std::cerr);
  if (status == EXIT_SUCCESS) {
    demo::pauseIfInteractive(std::cout);
  }
  return status;
}
