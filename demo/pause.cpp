#include "pause.hpp"

#include <ostream>

#if __has_include(<termios.h>) && __has_include(<unistd.h>)
#include <cerrno>

#include <termios.h>
#include <unistd.h>
#define DEMO_HAS_TERMIOS 1  // NOLINT(cppcoreguidelines-macro-usage): tested by #ifdef only
#endif

namespace demo {

#ifdef DEMO_HAS_TERMIOS

void pauseIfInteractive(std::ostream& out) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    return;
  }
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    return;
  }
  // One byte at a time, with echo and signal keys off: any single key, Ctrl-C
  // included, ends the wait, and the saved mode is always restored.
  termios singleKey = saved;
  singleKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  singleKey.c_cc[VMIN] = 1;
  singleKey.c_cc[VTIME] = 0;
  // The flush discards keys typed before the prompt: the press must follow it.
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &singleKey) != 0) {
    return;
  }
  out << "Press any key to continue . . ." << std::flush;
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  out << std::endl;
}

#else

// Without a terminal interface there is no key to wait for.
void pauseIfInteractive(std::ostream& /*out*/) {}

#endif

}  // namespace demo
