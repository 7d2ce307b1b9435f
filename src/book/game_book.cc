// Placeholder body: the game book is not built yet.
#include "book/game_book.h"

namespace noughts {

void AddBookWeights(GameState&, char) {}

}  // namespace noughts
