#include "frontends/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>

namespace noughts {
namespace {

// What the UI loop handles: a close (Ctrl+C, a closed terminal, kill, Ctrl+\),
// a resize, and Ctrl+Z with the continue after it.
constexpr int kTerminalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kEscapeDelayMs = 25;

int signalPipe[2] = {-1, -1};
bool cursesActive = false;  // UI thread, and the exit paths once it is gone
std::terminate_handler previousTerminate = nullptr;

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

void RestoreTerminal() {
  if (!cursesActive) return;
  cursesActive = false;
  endwin();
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

void SetUpCurses() {
  cbreak();  // Ctrl+C and Ctrl+Z keep their signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);  // a lone Esc answers an error box at once
  curs_set(0);                   // the view draws its own blinking cursor
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& error) {
  if (!OpenSignalPipe()) {
    error = "cannot create a pipe for signals";
    return nullptr;
  }
  // Our handlers come first: ncurses then leaves these signals to us.
  for (int number : kTerminalSignals) CatchSignal(number);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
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

void TerminalSession::Suspend() {
  endwin();
  signal(SIGTSTP, SIG_DFL);
  // The UI thread is the only one taking SIGTSTP, so the process stops here.
  kill(getpid(), SIGTSTP);
  CatchSignal(SIGTSTP);
}

void TerminalSession::Resume() {
  reset_prog_mode();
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
