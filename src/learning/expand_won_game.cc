#include "learning/expand_won_game.h"

namespace noughts {

std::vector<WeightedRow> ExpandWonGame(std::string_view, char) { return {}; }

}  // namespace noughts
