// An Xvfb server of a test's own, on a display number the server picks, so
// tests can run side by side. Stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace noughts::testing {

class VirtualDisplay {
 public:
  static bool XvfbInstalled();

  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", or empty when the server did not come up.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace noughts::testing
