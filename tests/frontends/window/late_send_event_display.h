// A display of a test's own that stands between a program and a real X
// server. It passes every byte on, but for one thing: when a connection sends
// an event to a window that another connection made, its requests from that
// SendEvent on are held until the window no longer exists, and only then
// reach the server.
//
// The X server carries out the requests of two connections in whatever order
// it likes; this makes certain the latest one a program could meet, where an
// event one connection sends to a window reaches the server after another
// connection destroyed that window.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace noughts::testing {

class LateSendEventDisplay {
 public:
  // `server`: the display name of the real X server, such as ":5".
  explicit LateSendEventDisplay(const std::string& server);
  ~LateSendEventDisplay();
  LateSendEventDisplay(const LateSendEventDisplay&) = delete;
  LateSendEventDisplay& operator=(const LateSendEventDisplay&) = delete;

  // ":N" for the program to use, or empty when the display could not be set up.
  const std::string& name() const { return name_; }
  // How many events a connection has sent so far to a window that another
  // one made: each of them was held.
  int eventsSentToOthersWindows() const { return eventsSentToOthersWindows_; }

 private:
  struct Connection;
  void Serve();

  std::string serverSocket_;
  std::string name_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::atomic<int> eventsSentToOthersWindows_{0};
  std::thread thread_;
};

}  // namespace noughts::testing
