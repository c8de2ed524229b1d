// The memory baseline for the demo: a C++ program that writes one line
// through the same standard streams.
#include <iostream>

int main() {
  std::cout << "one line" << std::endl;
  return 0;
}
