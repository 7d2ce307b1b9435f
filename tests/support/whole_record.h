// What a whole line of a learning file looks like, for tests that read the
// files a game left.
#pragma once

#include <string>
#include <string_view>

namespace noughts::testing {

// A whole record: "board","cell",weight,"finalBoard",1 with boards of X, O, #.
inline bool IsWholeRecord(const std::string& line) {
  auto isBoard = [](std::string_view text) {
    return text.size() == 11 && text.front() == '"' && text.back() == '"' &&
           text.substr(1, 9).find_first_not_of("XO#") == std::string_view::npos;
  };
  std::string_view rest = line;
  if (rest.size() < 12 || !isBoard(rest.substr(0, 11)) || rest[11] != ',') return false;
  rest.remove_prefix(12);
  if (rest.size() < 4 || rest[0] != '"' || rest[1] < 'A' || rest[1] > 'I' || rest[2] != '"' ||
      rest[3] != ',') {
    return false;
  }
  rest.remove_prefix(4);
  size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view weight = rest.substr(0, comma);
  if (!weight.empty() && weight[0] == '-') weight.remove_prefix(1);
  if (weight.empty() || weight.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  rest.remove_prefix(comma + 1);
  return rest.size() == 13 && isBoard(rest.substr(0, 11)) && rest.substr(11) == ",1";
}

}  // namespace noughts::testing
