// Compiled in language modes before C++20, where the header must stop at its
// own #error and say nothing else; in C++20 the same file must compile
// without a word. It uses nothing from the header, so that no error can
// come from this file itself.
#include <bounded_array>

int main() { return 0; }
