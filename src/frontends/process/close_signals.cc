#include "frontends/process/close_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace noughts {
namespace {

sigset_t MakeCloseSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, number);
  return set;
}

// Waits until `fd` is readable; false when `timeoutMs` passed first.
bool Readable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  int ready;
  while ((ready = poll(&entry, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

}  // namespace

const sigset_t& CloseSignalWatch::CloseSignals() {
  static const sigset_t set = MakeCloseSignals();
  return set;
}

CloseSignalWatch::CloseSignalWatch() {
  pthread_sigmask(SIG_BLOCK, &CloseSignals(), nullptr);
  signalFd_ = signalfd(-1, &CloseSignals(), SFD_CLOEXEC | SFD_NONBLOCK);
  if (signalFd_ < 0) throw std::runtime_error("cannot watch for close signals");
}

CloseSignalWatch::~CloseSignalWatch() {
  Stop();
  close(signalFd_);
}

void CloseSignalWatch::Start(Actions actions) {
  actions_ = std::move(actions);
  thread_ = std::thread([this] { Watch(); });
  pthread_setname_np(thread_.native_handle(), "CloseSignals");
}

int CloseSignalWatch::Stop() {
  if (thread_.joinable()) {
    stop_.Wake();
    thread_.join();
  }
  // Blocked as they are, signals that came after the watch's last look wait
  // in its descriptor.
  if (signalTaken_ == 0) signalTaken_ = PendingSignal();
  return signalTaken_;
}

int CloseSignalWatch::PendingSignal() {
  signalfd_siginfo info{};
  if (read(signalFd_, &info, sizeof info) != sizeof info) return 0;
  return static_cast<int>(info.ssi_signo);
}

void CloseSignalWatch::Watch() {
  // The program's other signals are for its other threads.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pollfd fds[] = {{signalFd_, POLLIN, 0}, {stop_.fd(), POLLIN, 0}};
  int signal = 0;
  while (signal == 0) {
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;  // a signal that came meanwhile is Stop's
    if (fds[0].revents & POLLIN) signal = PendingSignal();
  }
  signalTaken_ = signal;
  actions_.close();
  int graceMs = static_cast<int>(kGrace.count());
  if (Readable(stop_.fd(), graceMs)) return;
  // The quick end is for a program that is stuck: a save is let finish.
  if (actions_.finishWork() && Readable(stop_.fd(), graceMs)) return;
  actions_.endNow(signal);
}

void EndAsSignalled(int signal) {
  // SIGQUIT's own action would write a core file.
  if (signal != SIGQUIT) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
  }
  _exit(128 + signal);
}

int ExitCodeUnlessSignalled(int exitCode, int signal) {
  if (signal != 0) EndAsSignalled(signal);
  return exitCode;
}

}  // namespace noughts
