/*
 * Takes the close signals on a separate thread, which reads them from a descriptor instead of a
 * handler. The constructor blocks the signals, opens the descriptors and starts the thread; the
 * destructor wakes and joins it. Once a signal is read, the thread asks for a close and ends the
 * process itself if the destructor has not run within the grace.
 */
#include "frontends/terminal/close_signals.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
  return poll(&entry, 1, timeoutMs) > 0;
}

}  // namespace

const sigset_t& CloseSignalWatch::CloseSignals() {
  static const sigset_t set = MakeCloseSignals();
  return set;
}

CloseSignalWatch::CloseSignalWatch(std::function<void()> close, std::function<bool()> finishWork,
                                   std::function<void(int)> endNow)
    : close_(std::move(close)), finishWork_(std::move(finishWork)), endNow_(std::move(endNow)) {
  // Blocking comes first: an unblocked signal would take its default action instead of waiting in
  // the descriptor.
  pthread_sigmask(SIG_BLOCK, &CloseSignals(), nullptr);
  signalFd_ = signalfd(-1, &CloseSignals(), SFD_CLOEXEC);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (signalFd_ < 0 || stopFd_ < 0) throw std::runtime_error("cannot watch for close signals");
  thread_ = std::thread([this] { Watch(); });
  pthread_setname_np(thread_.native_handle(), "CloseSignals");
}

CloseSignalWatch::~CloseSignalWatch() {
  uint64_t one = 1;
  // Watch never reads this count, so the descriptor stays readable and whichever poll comes next
  // sees the stop.
  [[maybe_unused]] ssize_t written = write(stopFd_, &one, sizeof one);
  // Watch polls both descriptors, so they may be closed only after the join.
  thread_.join();
  close(signalFd_);
  close(stopFd_);
}

void CloseSignalWatch::Watch() {
  // The terminal's other signals are the UI thread's.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pollfd fds[] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  int ready;
  while ((ready = poll(fds, 2, -1)) < 0 && errno == EINTR) {
  }
  if (ready <= 0 || (fds[1].revents & POLLIN) || !(fds[0].revents & POLLIN)) return;
  signalfd_siginfo info{};
  if (read(signalFd_, &info, sizeof info) != sizeof info) return;
  signalTaken_ = static_cast<int>(info.ssi_signo);
  close_();
  int graceMs = static_cast<int>(kGrace.count());
  if (Readable(stopFd_, graceMs)) return;
  // The quick end is for a program stuck on its terminal: a save is let finish.
  if (finishWork_() && Readable(stopFd_, graceMs)) return;
  endNow_(signalTaken_);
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
    // The watch blocked this signal, so without unblocking it raise would leave it pending.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
  }
  // Reached directly for SIGQUIT, number 3, which gives status 131.
  _exit(128 + signal);
}

}  // namespace noughts
