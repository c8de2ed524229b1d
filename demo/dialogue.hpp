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
// written to `out` stay written, and each prompt is flushed before its reads.
//
// `in` is read through its stream buffer, one token at a time in constant
// memory whatever the token's length. A std::system_error thrown by that
// buffer is a read error and its message is the reason the line names (as
// FdInput does for a descriptor); a buffer that returns end-of-file reads as
// the end of the input.
[[nodiscard]] int runDialogue(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace demo

#endif  // BOUNDED_ARRAY_DEMO_DIALOGUE_HPP_
