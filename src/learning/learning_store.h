// The two learning files: saving a won game, adding learned weights to a
// computer player's scores, counting the records. Each routine opens its one
// file, uses it and closes it again within the call; every record written or
// read is one step of the game (Platform::EndOfStep after it).
#pragma once

#include "platform/platform.h"
#include "state/game_state.h"

namespace noughts {

// File numbers of the store: appending and reading.
inline constexpr int kAppendFileNumber = 1;
inline constexpr int kReadFileNumber = 2;

// Sets alreadyLearnedFlag to "N" when the game's final board, as played or with
// X and O exchanged, is the final board of a record in the X learning file.
// Leaves learnedTotal alone.
void CheckGameAlreadyLearned(GameState& state, Platform& platform);

// Appends the won game to the learning file of `ownMark`, seen in that mark,
// unless alreadyLearnedFlag is "N". `winner` is the mark that won; the game is
// read from moveCount, moveHistory, the key histories and finalBoardKey.
// Part of a record that a killed game left at the end of the file is cut off
// first; any other last line without a line end is kept and ended.
// The end of a game runs the check and both writers under a
// LearningFilesLock and one Platform::CloseDeferral, so that a close never
// leaves the game in one file.
void SaveWinToStore(GameState& state, Platform& platform, char winner, char ownMark);
inline void SaveXWinToStoreX(GameState& s, Platform& p) {
  SaveWinToStore(s, p, 'X', 'X');
}
inline void SaveXWinToStoreO(GameState& s, Platform& p) {
  SaveWinToStore(s, p, 'X', 'O');
}
inline void SaveOWinToStoreX(GameState& s, Platform& p) {
  SaveWinToStore(s, p, 'O', 'X');
}
inline void SaveOWinToStoreO(GameState& s, Platform& p) {
  SaveWinToStore(s, p, 'O', 'O');
}

// Keeps a second game in the same folder from saving while this one checks
// and saves a won game: its records could otherwise come between ours, a cut
// after a failed write could take them, and both could store the same game.
// The X learning file is locked first (created when missing, as the save then
// creates it anyway), then the O learning file when it exists (its writer
// creates it while the X file is still locked). Held until destroyed; readers
// take no lock. Waiting for it is Platform::LockFile.
class LearningFilesLock {
 public:
  explicit LearningFilesLock(Platform& platform);
  ~LearningFilesLock();
  LearningFilesLock(const LearningFilesLock&) = delete;
  LearningFilesLock& operator=(const LearningFilesLock&) = delete;

 private:
  Platform& platform_;
};

// Adds the weights of the records of the mark's learning file whose board is
// boardKey to that computer player's cellScores.
void AddLearnedWeights(GameState& state, Platform& platform, char ownMark);
inline void AddLearnedWeightsX(GameState& s, Platform& p) {
  AddLearnedWeights(s, p, 'X');
}
inline void AddLearnedWeightsO(GameState& s, Platform& p) {
  AddLearnedWeights(s, p, 'O');
}

// Sets learnedTotal to the sum of the count fields of the mark's learning file.
void CountLearned(GameState& state, Platform& platform, char ownMark);
inline void CountLearnedX(GameState& s, Platform& p) {
  CountLearned(s, p, 'X');
}
inline void CountLearnedO(GameState& s, Platform& p) {
  CountLearned(s, p, 'O');
}

}  // namespace noughts
