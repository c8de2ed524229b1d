#ifndef BOUNDED_ARRAY_DEMO_PAUSE_HPP_
#define BOUNDED_ARRAY_DEMO_PAUSE_HPP_

#include <iosfwd>

namespace demo {

// When standard input and standard output are both terminals, writes
// "Press any key to continue . . ." to `out` and waits for one key press,
// then leaves the terminal as it found it. Otherwise does nothing, so that
// scripted runs end at once. Runs no other program.
void pauseIfInteractive(std::ostream& out);

}  // namespace demo

#endif  // BOUNDED_ARRAY_DEMO_PAUSE_HPP_
