#include "pause.hpp"

#include <cstddef>
#include <ostream>
#include <string_view>

#if __has_include(<termios.h>) && __has_include(<unistd.h>) && __has_include(<poll.h>)
#include <array>
#include <cerrno>
#include <csignal>

#include <poll.h>
#include <termios.h>
#include <unistd.h>
#define DEMO_HAS_TERMIOS 1  // NOLINT(cppcoreguidelines-macro-usage): tested by #ifdef only
#endif

namespace demo {
namespace {

auto byteAt(std::string_view bytes, std::size_t index) { return static_cast<unsigned char>(bytes[index]); }

// The bytes after "\x1b[": parameter bytes (0x30-0x3f) and intermediate
// bytes (0x20-0x2f), then one final byte (0x40-0x7e).
bool isWholeControlSequence(std::string_view rest) {
  if (rest.empty()) {
    return false;
  }
  if (rest.front() == '[') {
    return rest.size() >= 2;  // the Linux console's F1-F5: "\x1b[[A" to "\x1b[[E"
  }
  for (std::size_t index = 0; index < rest.size(); ++index) {
    const auto byte = byteAt(rest, index);
    if (byte < 0x20 || byte > 0x3f) {
      return true;  // the final byte, or a byte that cannot be in the sequence
    }
  }
  return false;
}

// How many bytes the UTF-8 character that starts with `lead` has; 1 for
// ASCII and for bytes that cannot start one.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xc2 && lead <= 0xdf) {
    return 2;
  }
  if (lead >= 0xe0 && lead <= 0xef) {
    return 3;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    return 4;
  }
  return 1;
}

}  // namespace

bool isWholeKey(std::string_view bytes) {
  constexpr unsigned char escape = 0x1b;
  if (bytes.empty()) {
    return false;
  }
  if (byteAt(bytes, 0) == escape) {
    if (bytes.size() == 1) {
      return false;  // Escape alone, or the start of a sequence
    }
    if (bytes[1] == '[') {
      return isWholeControlSequence(bytes.substr(2));
    }
    if (bytes[1] == 'O') {
      return bytes.size() >= 3;  // SS3: one more byte (F1-F4, keypad keys)
    }
    return isWholeKey(bytes.substr(1));  // Alt sends Escape, then the key
  }
  const std::size_t length = utf8Length(byteAt(bytes, 0));
  for (std::size_t index = 1; index < bytes.size() && index < length; ++index) {
    if ((byteAt(bytes, index) & 0xc0U) != 0x80U) {
      return true;  // not a continuation byte: the character was cut short
    }
  }
  return bytes.size() >= length;
}

#ifdef DEMO_HAS_TERMIOS

namespace {

// How long the later bytes of one key may take to arrive. A terminal writes
// a key's bytes together; the wait only covers a slow link, and decides
// that an Escape with nothing after it is the Escape key.
constexpr int keyByteWaitMilliseconds = 200;

// The terminal's mode on entry and the mode the pause waits in, read by the
// signal handlers; both are set before a handler can run.
termios savedMode{};
termios pauseMode{};

// The signals that end or suspend the process during the pause: every one
// whose default action ends it, and SIGTSTP, which stays last.
constexpr std::array<int, 12> handledSignals = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                                SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTSTP};

sigset_t signalSet(const int* first, const int* last) {
  sigset_t set;
  sigemptyset(&set);
  for (; first != last; ++first) {
    sigaddset(&set, *first);
  }
  return set;
}

sigset_t handledSet() { return signalSet(handledSignals.data(), handledSignals.data() + handledSignals.size()); }

// Installs `handler` for `signal`; while any handler runs, the other handled
// signals wait. Async-signal-safe.
void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  action.sa_mask = handledSet();
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

// Lets the pending `signal`, blocked while its own handler runs, act: with
// its default action the process ends, or stops until continued, and it is
// blocked again afterwards. Async-signal-safe.
void deliverPending(int signal) {
  const sigset_t only = signalSet(&signal, &signal + 1);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigprocmask(SIG_BLOCK, &only, nullptr);
}

extern "C" {

// A signal that ends the process (SIGINT, SIGTERM, SIGHUP and the rest):
// leave the terminal as it was, then end by the same signal.
// Async-signal-safe calls only.
void restoreAndEnd(int signal) {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
  setHandler(signal, SIG_DFL);
  raise(signal);
  deliverPending(signal);
}

// SIGTSTP (Ctrl-Z): the terminal is in its own mode while the process is
// stopped, and back in the pause's mode once it is continued. The stop is
// made pending first of all: a SIGCONT that comes before the process has
// stopped (a shell that saw the job stop while this handler still runs, and
// was told `fg`) discards it, where a stop raised after that SIGCONT would
// never be woken. Async-signal-safe calls only.
void restoreWhileStopped(int signal) {
  const int savedErrno = errno;
  raise(signal);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
  setHandler(signal, SIG_DFL);
  deliverPending(signal);
  setHandler(signal, restoreWhileStopped);
  tcsetattr(STDIN_FILENO, TCSANOW, &pauseMode);
  errno = savedErrno;
}

}  // extern "C"

// The handlers for the pause, and the dispositions they replace.
class PauseSignals {
 public:
  PauseSignals() {
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
      const int signal = handledSignals.at(index);
      sigaction(signal, nullptr, &previous_.at(index));
      if (previous_.at(index).sa_handler != SIG_IGN) {  // an ignored signal stays ignored
        setHandler(signal, signal == SIGTSTP ? restoreWhileStopped : restoreAndEnd);
      }
    }
  }
  PauseSignals(const PauseSignals&) = delete;
  PauseSignals& operator=(const PauseSignals&) = delete;
  PauseSignals(PauseSignals&&) = delete;
  PauseSignals& operator=(PauseSignals&&) = delete;
  ~PauseSignals() {
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
      sigaction(handledSignals.at(index), &previous_.at(index), nullptr);
    }
  }

  [[nodiscard]] bool canSuspend() const { return previous_.back().sa_handler != SIG_IGN; }

 private:
  std::array<struct sigaction, handledSignals.size()> previous_{};
};

// Whether a byte can be read from standard input within `milliseconds`.
bool byteArrives(int milliseconds) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&input, 1, milliseconds);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// Waits for a key press and reads all of its bytes.
void readKey() {
  std::array<char, 16> key{};
  ssize_t count = 0;
  do {
    count = read(STDIN_FILENO, key.data(), 1);
  } while (count < 0 && errno == EINTR);
  if (count != 1) {
    return;  // the terminal is gone: nothing to wait for
  }
  std::size_t length = 1;
  while (length < key.size() && !isWholeKey({key.data(), length}) && byteArrives(keyByteWaitMilliseconds) &&
         read(STDIN_FILENO, key.data() + length, 1) == 1) {
    ++length;
  }
}

// The terminal's mode while waiting: bytes as they are typed, no echo, no
// flow control (Ctrl-S is a key); of the signal keys, only Ctrl-Z (when the
// process can be suspended), so that Ctrl-C and Ctrl-\ are keys.
termios waitingMode(const termios& mode, bool canSuspend) {
  termios waiting = mode;
  waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  waiting.c_iflag &= ~static_cast<tcflag_t>(IXON);
  waiting.c_cc[VINTR] = _POSIX_VDISABLE;
  waiting.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (!canSuspend) {
    waiting.c_cc[VSUSP] = _POSIX_VDISABLE;
  }
  waiting.c_cc[VMIN] = 1;
  waiting.c_cc[VTIME] = 0;
  return waiting;
}

}  // namespace

void pauseIfInteractive(std::ostream& out) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    return;
  }
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) {
    return;
  }
  // The handled signals wait while the mode and the handlers change
  // together; one that came meanwhile acts once they are in step.
  const sigset_t handled = handledSet();
  sigset_t unblocked;
  sigprocmask(SIG_BLOCK, &handled, &unblocked);
  bool entered = false;
  {
    const PauseSignals signals;
    pauseMode = waitingMode(savedMode, signals.canSuspend());
    // The flush discards keys typed before the prompt: the press must follow it.
    entered = tcsetattr(STDIN_FILENO, TCSAFLUSH, &pauseMode) == 0;
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    if (entered) {
      out << "Press any key to continue . . ." << std::flush;
      readKey();
    }
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    if (entered) {
      // The flush discards what is left of the key and anything typed after it.
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedMode);
    }
  }
  sigprocmask(SIG_SETMASK, &unblocked, nullptr);
  if (entered) {
    out << std::endl;
  }
}

#else

// Without a terminal interface there is no key to wait for.
void pauseIfInteractive(std::ostream& /*out*/) {}

#endif

}  // namespace demo
