// A scripted frontend that lets a test act at the moment an error box is
// shown, while the file that failed is still open: break the disk, make room.
#pragma once

#include <functional>
#include <string>

#include "platform/scripted_frontend.h"

namespace noughts::testing {

// Answers error boxes like the scripted frontend, running `onBox` first.
class HookedFrontend : public ScriptedFrontend {
 public:
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override {
    if (onBox) onBox();
    return ScriptedFrontend::AskUnhandledError(title, message);
  }
  std::function<void()> onBox;
};

}  // namespace noughts::testing
