// Placeholder bodies: the learning store is not built yet, so every call
// leaves the game state unchanged.
#include "learning/learning_store.h"

namespace noughts {

void CheckGameAlreadyLearned(GameState&, Platform&) {}
void SaveWinToStore(GameState&, Platform&, char, char) {}
void AddLearnedWeights(GameState&, Platform&, char) {}
void CountLearned(GameState&, Platform&, char) {}

}  // namespace noughts
