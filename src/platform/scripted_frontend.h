// A frontend driven by a script, for tests and benchmarks: keys come from a
// queue, one each time the game waits for a key, the clock stands where the test sets it, error
// boxes are answered from a queue and logged. When the script runs out of keys while the game waits
// for one, the window is closed, so a run always ends.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace noughts {

class ScriptedFrontend : public Frontend {
 public:
  struct ErrorBox {
    std::string title;
    std::string message;
  };

  // Queues the characters of `line` followed by Enter.
  void Type(std::string_view line);
  // Queues the characters of `keys` as they are (no Enter added).
  void Press(std::string_view keys);
  void PressKey(Key key) { script_.push_back(key); }
  size_t KeysLeft() const { return script_.size(); }

  void SetClockMilliseconds(int64_t ms) { clockMs_ = ms; }
  // Answers for the next error boxes; kYes when the queue is empty.
  void AnswerErrors(std::initializer_list<ErrorChoice> answers);
  const std::vector<ErrorBox>& errorBoxes() const { return errorBoxes_; }
  const std::vector<std::string>& windowCalls() const { return windowCalls_; }
  const std::vector<ErrorBox>& criticalErrors() const { return criticalErrors_; }

  int64_t MillisecondsSinceMidnight() override { return clockMs_; }
  void WaitForKeys(Platform& platform) override;
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override;
  void ShowCriticalError(const std::string& title, const std::string& message) override;
  void HideGameWindow() override { windowCalls_.push_back("Hide"); }
  void ShowGameWindow() override { windowCalls_.push_back("Show"); }
  void CenterGameWindow() override { windowCalls_.push_back("Center"); }
  void Sleep(double, Platform&) override {}

 private:
  std::deque<Key> script_;
  int64_t clockMs_ = 43200109;  // shortly after noon
  std::deque<ErrorChoice> errorAnswers_;
  std::vector<ErrorBox> errorBoxes_;
  std::vector<ErrorBox> criticalErrors_;
  std::vector<std::string> windowCalls_;
};

}  // namespace noughts
