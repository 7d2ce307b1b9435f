// Cost of the game book: one lookup on a computer player's turn, and building
// the book from its recorded games.
#include <benchmark/benchmark.h>

#include "book/game_book.h"

namespace noughts {
namespace {

void BM_AddBookWeights(benchmark::State& bench, const char* board, char mark) {
  GameState state;
  state.boardKey = board;
  AddBookWeights(state, mark);  // builds the book outside the timed loop
  for (auto _ : bench) {
    AddBookWeights(state, mark);
    benchmark::DoNotOptimize(state.xCellScores);
    benchmark::DoNotOptimize(state.oCellScores);
  }
}
BENCHMARK_CAPTURE(BM_AddBookWeights, frequent_board_x, "########O", 'X');
BENCHMARK_CAPTURE(BM_AddBookWeights, single_row_board_o, "XXO#XX#OO", 'O');
BENCHMARK_CAPTURE(BM_AddBookWeights, board_not_in_book_x, "#########", 'X');

void BM_BuildGameBook(benchmark::State& bench) {
  for (auto _ : bench) benchmark::DoNotOptimize(BuildGameBook('X'));
}
BENCHMARK(BM_BuildGameBook);

}  // namespace
}  // namespace noughts
