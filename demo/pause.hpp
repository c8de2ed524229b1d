#ifndef BOUNDED_ARRAY_DEMO_PAUSE_HPP_
#define BOUNDED_ARRAY_DEMO_PAUSE_HPP_

#include <iosfwd>
#include <string_view>

namespace demo {

// Writes "Press any key to continue . . ." to `out`, waits for one key press,
// then ends the line, when standard input and standard output are both
// terminals. Runs no other program.
//
// When it does nothing, so that scripted runs end at once:
// - standard input is not a terminal (a file, a pipe, closed);
// - standard output is not a terminal, even when standard input is one
//   (output redirected to a file: no prompt, no wait);
// - the terminal's mode cannot be read or set.
//
// While it waits:
// - any key ends the wait and is not echoed. A key is all of its bytes: an
//   escape sequence (arrows, function keys, Alt with a key) or a multi-byte
//   UTF-8 character is read whole, its later bytes given a short time to
//   arrive, and whatever else is pending is discarded, so nothing reaches
//   the next program that reads the terminal;
// - keys typed before the prompt was written do not count;
// - Ctrl-C, Ctrl-\ and Ctrl-S are keys like any other: they neither signal
//   the process nor stop the terminal's output;
// - Ctrl-Z suspends the process as usual, with the terminal's mode restored
//   while it is stopped; once continued (`fg`) it waits again. Where the
//   process ignores SIGTSTP (no job control), Ctrl-Z is a key;
// - SIGINT, SIGTERM, SIGHUP (from kill, or a hangup), or any other signal
//   whose default action ends the process (SIGQUIT, SIGUSR1, SIGALRM...)
//   restores the terminal's mode, then ends the process by that same
//   signal, so that its parent sees it. A signal the process ignored on
//   entry stays ignored. (SIGKILL cannot be caught: after it the terminal
//   stays in the pause's mode.)
// Whichever way the wait ends, the terminal is left in the mode it was in.
void pauseIfInteractive(std::ostream& out);

// Whether `bytes`, the bytes read so far for one key press, hold the whole
// key; the pause stops reading once they do. True for one byte of a plain
// key; for Escape followed by a CSI ("\x1b[" parameters and a final byte,
// or the Linux console's "\x1b[[" and a letter), an SS3 ("\x1bO" and a
// letter) or another whole key (Alt); and for a UTF-8 lead byte followed by
// its continuation bytes. Bytes that break such a form end the key where
// they break it. False for a lone Escape or an unfinished sequence, which
// the pause completes by waiting a short time for more.
[[nodiscard]] bool isWholeKey(std::string_view bytes);

}  // namespace demo

#endif  // BOUNDED_ARRAY_DEMO_PAUSE_HPP_
