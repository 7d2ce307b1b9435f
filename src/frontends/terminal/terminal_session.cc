#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>

namespace noughts {
namespace {

// What the UI loop handles: a resize, and a stop with the continue after it;
// also a close (Ctrl+C, a closed terminal, kill), should one reach a thread
// that does not block it (see frontends/process/close_signals.h).
constexpr int kTerminalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kEscapeDelayMs = 25;

int signalPipe[2] = {-1, -1};
// Whether the terminal is set up for the game: from Open until it is given
// back (a suspend, the end).
std::atomic<bool> cursesActive = false;
// Whether the terminal may hold the game's settings: set before any call that
// changes them, cleared only once they are given back in full. The quick
// restore, on another thread, goes by this: the UI thread may be stuck inside
// any of those calls, on a terminal that takes no output.
std::atomic<bool> settingsChanged = false;
std::terminate_handler previousTerminate = nullptr;

// What a restore that must not wait on the terminal needs, gathered at Open:
// the settings the terminal had, and a descriptor of its own that never
// blocks, with the text that leaves the game's screen and shows the cursor.
struct QuickRestore {
  bool settingsKnown = false;
  termios settings{};
  int fd = -1;
  std::string text;
};
QuickRestore quickRestore;

extern "C" void ForwardSignal(int number) {
  int savedErrno = errno;
  unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] ssize_t written = write(signalPipe[1], &byte, 1);
  errno = savedErrno;
}

void CatchSignal(int number) {
  struct sigaction action {};
  action.sa_handler = ForwardSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

// Whether this process's group owns the terminal now. A background job that
// changes the terminal's settings is stopped (SIGTTOU): one that is not in
// the foreground must leave the terminal alone.
bool InForeground() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void RestoreTerminal() {
  if (!cursesActive.exchange(false)) return;
  // In the background the shell has taken the terminal back already.
  if (InForeground()) endwin();
  settingsChanged = false;
}

void RestoreTerminalAndTerminate() {
  RestoreTerminal();
  if (previousTerminate) previousTerminate();
  std::abort();
}

bool OpenSignalPipe() {
  if (signalPipe[0] >= 0) return true;
  if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  return true;
}

const char* TerminalName() {
  const char* name = std::getenv("TERM");
  return name ? name : "";
}

// A terminal without cursor addressing (TERM=dumb) would show the screen as
// one long line.
bool CanPlaceCursor() {
  const char* cursorAddress = tigetstr("cup");
  return cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
}

// The terminal's string for `capability`, or "" when it has none.
std::string TerminalString(const char* capability) {
  const char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return "";
  return text;
}

// The terminal's settings as they are before ncurses changes any.
void KeepSettingsForQuickRestore() {
  quickRestore.settingsKnown = tcgetattr(STDIN_FILENO, &quickRestore.settings) == 0;
}

void PrepareQuickRestore() {
  const char* path = ttyname(STDOUT_FILENO);
  if (path != nullptr) quickRestore.fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  quickRestore.text = TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmkx") +
                      TerminalString("rmcup");
}

// Keys as they are typed: no flow control, so Ctrl+S and Ctrl+Q are keys like
// any other, and Ctrl+\ is a key rather than a quit. Ctrl+C keeps its signal.
// Ctrl+Z comes as a key too, and the game suspends itself: the terminal would
// throw away the keys typed before it, still unread, when it sends its signal.
void TakeKeysRaw() {
  termios settings;
  if (tcgetattr(STDIN_FILENO, &settings) != 0) return;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  settings.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
  settings.c_cc[VQUIT] = _POSIX_VDISABLE;
  settings.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  def_prog_mode();  // what a resume after Ctrl+Z brings back
}

void SetUpCurses() {
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);  // a lone Esc answers an error box at once
  curs_set(0);                   // the view draws its own blinking cursor
  TakeKeysRaw();
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error) {
  if (!OpenSignalPipe()) {
    error = "cannot create a pipe for signals";
    return nullptr;
  }
  // Our handlers come first: ncurses then leaves these signals to us.
  for (int number : kTerminalSignals) CatchSignal(number);
  // The size is the terminal's own, whatever LINES and COLUMNS say.
  use_env(FALSE);
  use_tioctl(TRUE);
  KeepSettingsForQuickRestore();
  settingsChanged = true;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    settingsChanged = false;
    error = "cannot use this terminal (TERM=" + std::string(TerminalName()) + ")";
    return nullptr;
  }
  cursesActive = true;
  if (!CanPlaceCursor()) {
    RestoreTerminal();
    delscreen(screen);
    error = "this terminal cannot place the cursor; use a terminal window (TERM=" +
            std::string(TerminalName()) + ")";
    return nullptr;
  }
  static bool exitHooksSet = false;
  if (!exitHooksSet) {
    exitHooksSet = true;
    std::atexit(RestoreTerminal);
    previousTerminate = std::set_terminate(RestoreTerminalAndTerminate);
  }
  PrepareQuickRestore();
  SetUpCurses();
  return std::unique_ptr<TerminalSession>(new TerminalSession(screen));
}

TerminalSession::~TerminalSession() {
  RestoreTerminal();
  delscreen(screen_);
}

int TerminalSession::signalFd() const {
  return signalPipe[0];
}

std::vector<int> TerminalSession::TakeSignals() {
  std::vector<int> signals;
  unsigned char bytes[64];
  ssize_t count;
  while ((count = read(signalPipe[0], bytes, sizeof bytes)) > 0) {
    signals.insert(signals.end(), bytes, bytes + count);
  }
  return signals;
}

void TerminalSession::FollowResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
}

bool TerminalSession::Ours() const {
  return cursesActive && InForeground();
}

void TerminalSession::Suspend(Stopping who) {
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  // The UI thread is the only one taking SIGTSTP, so the process stops here.
  kill(who == Stopping::kWholeJob ? 0 : getpid(), SIGTSTP);
  CatchSignal(SIGTSTP);
  TakeBack();
}

bool TerminalSession::TakeBack() {
  if (!InForeground()) {
    // Continued in the background (bg, or kill sending CONT after TERM): the
    // terminal is the shell's.
    cursesActive = false;
    return false;
  }
  settingsChanged = true;
  reset_prog_mode();
  // endwin took the keypad out of its application mode; put it back now, not
  // at the next read, or the first arrow typed comes as plain characters.
  keypad(stdscr, TRUE);
  // The terminal may have been resized while it was the shell's.
  FollowResize();
  refresh();
  cursesActive = true;
  return true;
}

void TerminalSession::RestoreWithoutWaiting() {
  if (!settingsChanged.exchange(false) || !InForeground()) return;
  if (quickRestore.settingsKnown) tcsetattr(STDIN_FILENO, TCSANOW, &quickRestore.settings);
  if (quickRestore.fd >= 0) {
    [[maybe_unused]] ssize_t written =
        write(quickRestore.fd, quickRestore.text.data(), quickRestore.text.size());
  }
}

TerminalSession::SignalsBlockedForNewThreads::SignalsBlockedForNewThreads() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (int number : kTerminalSignals) sigaddset(&blocked, number);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
}

TerminalSession::SignalsBlockedForNewThreads::~SignalsBlockedForNewThreads() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace noughts
