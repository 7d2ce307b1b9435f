#include "platform/scripted_frontend.h"

namespace noughts {

void ScriptedFrontend::Type(std::string_view line) {
  Press(line);
  script_.push_back(kKeyEnter);
}

void ScriptedFrontend::Press(std::string_view keys) {
  for (char c : keys) script_.push_back(static_cast<unsigned char>(c));
}

void ScriptedFrontend::AnswerErrors(std::initializer_list<ErrorChoice> answers) {
  errorAnswers_.insert(errorAnswers_.end(), answers.begin(), answers.end());
}

void ScriptedFrontend::WaitForKeys(Platform& platform) {
  if (script_.empty()) {
    platform.RequestClose();
    return;
  }
  // One key at a time, as a user types when asked; keys typed ahead of a
  // question are pushed into platform.keys() by the test itself.
  if (platform.keys().Push(script_.front())) script_.pop_front();
}

ErrorChoice ScriptedFrontend::AskUnhandledError(const std::string& title,
                                                const std::string& message) {
  errorBoxes_.push_back({title, message});
  if (errorAnswers_.empty()) return ErrorChoice::kYes;
  ErrorChoice answer = errorAnswers_.front();
  errorAnswers_.pop_front();
  return answer;
}

void ScriptedFrontend::ShowCriticalError(const std::string& title, const std::string& message) {
  criticalErrors_.push_back({title, message});
}

}  // namespace noughts
