// A computer player's general move choice: an empty cell of highest score,
// ties broken by a drawn start cell and, when needed, a drawn scan order.
#pragma once

#include "platform/platform.h"
#include "state/game_state.h"

namespace noughts {

// The four fallback scan orders, selected by a draw of 1..4.
inline constexpr const char* kScanOrders[4] = {"ABCDEFGHI", "IHGFEDCBA", "EBHIAFDGC", "EDFCGHBAI"};

// Sets moveLetter to an empty cell whose score is the highest among the empty
// cells. Requires moveLetter "" and at least one empty cell.
//
// The threshold starts one below the larger of 0 and the highest score (taken
// cells included) and drops by one per pass that chooses nothing; each such
// pass makes two draws. Those passes are not run one by one: scores come from
// editable files and may lie anywhere in the 64-bit range. Between two draws
// only bits 0..7 of the seed survive, so the empty passes are stepped in those
// bits directly and only the deciding pass is run.
void ScoredCellPick(GameState& state, Platform& platform, char ownMark);
inline void ScoredCellPickX(GameState& s, Platform& p) {
  ScoredCellPick(s, p, kMarkX);
}
inline void ScoredCellPickO(GameState& s, Platform& p) {
  ScoredCellPick(s, p, kMarkO);
}

// The low byte of the seed after `draws` draws: each step maps b to b*253+195.
uint32_t LowSeedByteAfterDraws(uint32_t lowByte, uint64_t draws);

}  // namespace noughts
