#include "frontends/window/late_send_event_display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <list>
#include <map>
#include <vector>

namespace noughts::testing {
namespace {

constexpr uint8_t kCreateWindow = 1;
constexpr uint8_t kSendEvent = 25;
constexpr int kFirstDisplay = 2000;  // far above what an Xvfb of a test picks
constexpr int kLastDisplay = 2999;
// While a request is held: how often the server is asked whether the window
// is still there.
constexpr int kHoldCheckMs = 5;

// The abstract socket address Xlib tries first for display `number`.
sockaddr_un DisplayAddress(const std::string& number, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = "/tmp/.X11-unix/X" + number;
  path.copy(address.sun_path + 1, sizeof(address.sun_path) - 2);
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  return address;
}

int ConnectToServer(const std::string& number) {
  socklen_t length = 0;
  sockaddr_un address = DisplayAddress(number, length);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

size_t Pad4(size_t n) {
  return (n + 3) / 4 * 4;
}

bool WindowExists(xcb_connection_t* server, uint32_t window) {
  xcb_generic_error_t* error = nullptr;
  free(xcb_get_window_attributes_reply(server, xcb_get_window_attributes(server, window), &error));
  bool exists = error == nullptr;
  free(error);
  return exists;
}

// Each window made through the display, and the client side of the
// connection that made it, while that connection is open.
using WindowMakers = std::map<uint32_t, int>;

}  // namespace

struct LateSendEventDisplay::Connection {
  int client = -1;
  int server = -1;
  bool clientGone = false;
  bool setUp = false;  // the connection setup has been passed on
  bool bigEndian = false;
  std::string unread;    // from the client, not yet a whole message
  uint32_t heldFor = 0;  // the window the first held SendEvent goes to; 0: none held
  std::deque<std::string> held;

  uint32_t Number(const std::string& bytes, size_t at, size_t size) const {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
      size_t byte = bigEndian ? at + i : at + size - 1 - i;
      value = value << 8 | static_cast<uint8_t>(bytes[byte]);
    }
    return value;
  }

  // The length of the whole message at the front of `unread`; 0 while it is
  // not all there.
  size_t NextMessageLength() const {
    size_t length = 0;
    if (!setUp) {
      if (unread.size() < 12) return 0;
      length = 12 + Pad4(Number(unread, 6, 2)) + Pad4(Number(unread, 8, 2));
    } else {
      if (unread.size() < 4) return 0;
      length = size_t{Number(unread, 2, 2)} * 4;
      if (length == 0) {  // a big request: its length follows
        if (unread.size() < 8) return 0;
        length = size_t{Number(unread, 4, 4)} * 4;
      }
    }
    return unread.size() >= length ? length : 0;
  }

  bool SendsToOthersWindow(const std::string& message, const WindowMakers& makers) const {
    if (!setUp || static_cast<uint8_t>(message[0]) != kSendEvent) return false;
    auto maker = makers.find(Number(message, 4, 4));
    return maker != makers.end() && maker->second != client;
  }

  // Passes a message on, or holds it: from a SendEvent to a window that
  // another connection made, until that window is gone.
  void Pass(std::string message, WindowMakers& makers) {
    uint8_t opcode = static_cast<uint8_t>(message[0]);
    if (!setUp) {
      bigEndian = message[0] == 'B';
      setUp = true;
    } else if (opcode == kCreateWindow) {
      makers[Number(message, 4, 4)] = client;
    } else if (heldFor == 0 && SendsToOthersWindow(message, makers)) {
      heldFor = Number(message, 4, 4);
    }
    if (heldFor != 0) {
      held.push_back(std::move(message));
    } else {
      WriteAll(server, message);
    }
  }

  // Whether the client's bytes could be read.
  bool ReadClient() {
    char buffer[65536];
    ssize_t n = read(client, buffer, sizeof buffer);
    if (n <= 0) return false;
    unread.append(buffer, static_cast<size_t>(n));
    return true;
  }

  // Once the held event's window is gone, everything held goes on, in order
  // (and a later SendEvent among it may begin a new hold).
  void ReleaseIfWindowGone(xcb_connection_t* checker, WindowMakers& makers) {
    if (heldFor == 0 || WindowExists(checker, heldFor)) return;
    std::deque<std::string> released;
    released.swap(held);
    heldFor = 0;
    for (std::string& message : released) Pass(std::move(message), makers);
  }
};

LateSendEventDisplay::LateSendEventDisplay(const std::string& server) {
  if (server.size() < 2 || server[0] != ':' || pipe(stopPipe_) != 0) return;
  serverSocket_ = server.substr(1);
  for (int number = kFirstDisplay; number <= kLastDisplay && name_.empty(); ++number) {
    socklen_t length = 0;
    sockaddr_un address = DisplayAddress(std::to_string(number), length);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0) {
      listener_ = fd;
      name_ = ":" + std::to_string(number);
    } else {
      close(fd);
    }
  }
  if (listener_ >= 0) thread_ = std::thread([this] { Serve(); });
}

LateSendEventDisplay::~LateSendEventDisplay() {
  if (thread_.joinable()) {
    char stop = 1;
    static_cast<void>(write(stopPipe_[1], &stop, 1));
    thread_.join();
  }
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) close(fd);
  }
}

void LateSendEventDisplay::Serve() {
  xcb_connection_t* checker = xcb_connect((":" + serverSocket_).c_str(), nullptr);
  std::list<Connection> connections;
  WindowMakers makers;
  for (;;) {
    std::vector<pollfd> watched{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    bool holding = false;
    for (Connection& c : connections) {
      watched.push_back({c.clientGone ? -1 : c.client, POLLIN, 0});
      watched.push_back({c.server, POLLIN, 0});
      holding = holding || c.heldFor != 0;
    }
    poll(watched.data(), watched.size(), holding ? kHoldCheckMs : -1);
    if (watched[0].revents != 0) break;
    size_t at = 2;
    for (auto c = connections.begin(); c != connections.end(); at += 2) {
      bool serverGone = false;
      if (watched[at].revents != 0 && !c->ReadClient()) c->clientGone = true;
      while (size_t length = c->NextMessageLength()) {
        std::string message = c->unread.substr(0, length);
        c->unread.erase(0, length);
        if (c->SendsToOthersWindow(message, makers)) ++eventsSentToOthersWindows_;
        c->Pass(std::move(message), makers);
      }
      c->ReleaseIfWindowGone(checker, makers);
      if (watched[at + 1].revents != 0) {
        char buffer[65536];
        ssize_t n = read(c->server, buffer, sizeof buffer);
        serverGone = n <= 0;
        if (n > 0) WriteAll(c->client, std::string(buffer, static_cast<size_t>(n)));
      }
      if (serverGone || (c->clientGone && c->heldFor == 0)) {
        close(c->client);
        close(c->server);
        // Its windows went with it.
        std::erase_if(makers, [&](const auto& made) { return made.second == c->client; });
        c = connections.erase(c);
      } else {
        ++c;
      }
    }
    if (watched[1].revents != 0) {
      int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      int serverFd = client >= 0 ? ConnectToServer(serverSocket_) : -1;
      if (serverFd >= 0) {
        Connection& added = connections.emplace_back();
        added.client = client;
        added.server = serverFd;
      } else if (client >= 0) {
        close(client);
      }
    }
  }
  for (Connection& c : connections) {
    close(c.client);
    close(c.server);
  }
  xcb_disconnect(checker);
}

}  // namespace noughts::testing
