// Long typed text for tests of bursts and pastes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace noughts::testing {

// `pattern` over and over, cut to `length` characters.
inline std::string RepeatedText(std::string_view pattern, size_t length) {
  std::string text;
  while (text.size() < length) text += pattern[text.size() % pattern.size()];
  return text;
}

}  // namespace noughts::testing
