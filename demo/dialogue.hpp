#ifndef BOUNDED_ARRAY_DEMO_DIALOGUE_HPP_
#define BOUNDED_ARRAY_DEMO_DIALOGUE_HPP_

#include <iosfwd>

namespace demo {

// Runs the demonstration dialogue: prints, fills and copies bounded arrays,
// reading five and then three whitespace-separated decimal integers from `in`
// and writing the dialogue to `out`.
//
// Returns EXIT_SUCCESS when every read and write succeeded. Otherwise writes
// one line to `err` naming what was expected and what was found (or that
// `out` failed), stops at once, and returns EXIT_FAILURE; the lines already
// written to `out` stay written.
[[nodiscard]] int runDialogue(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace demo

#endif  // BOUNDED_ARRAY_DEMO_DIALOGUE_HPP_
