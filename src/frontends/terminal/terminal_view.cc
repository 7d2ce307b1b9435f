/*
 * Paints a snapshot of the game onto the ncurses standard window and decides when that is worth
 * doing. Show first settles the cursor's blink, then compares what should be visible with shown_;
 * on a difference it redraws the whole window in memory and lets refresh send it. The constructor
 * already calls ncurses, so the terminal session must be open before a view is made. The blink
 * state also sets how long the UI loop may sleep, so the loop asks for that after Show.
 */
#include "frontends/terminal/terminal_view.h"

#include <curses.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/error_box_layout.h"

namespace noughts {
namespace {

constexpr short kWhiteOnBlack = 1;
constexpr auto kBlinkPhase = std::chrono::milliseconds(530);
constexpr const char* kQuestionFooter = "Continue? Press Y or Enter for Yes, N or Esc for No.";
constexpr const char* kNoticeFooter = "Press any key to end the program.";

// Pair 1 is set up only on a terminal with colours; elsewhere pair 0 keeps the terminal's own
// look.
short ColourPair() {
  return has_colors() ? kWhiteOnBlack : 0;
}

// The game prints only bytes 32 to 126; anything else a typed answer holds
// shows as a neutral block rather than as a control sequence.
chtype Glyph(unsigned char byte) {
  chtype glyph = (byte >= 32 && byte <= 126) ? byte : ACS_CKBOARD;
  return glyph | COLOR_PAIR(ColourPair());
}

void PutText(int row, int column, const std::string& text, attr_t attributes) {
  std::vector<chtype> cells;
  for (unsigned char byte : text) cells.push_back(Glyph(byte) | attributes);
  mvaddchnstr(row, column, cells.data(), static_cast<int>(cells.size()));
}

chtype BorderCell(int row, int column, int height, int width) {
  bool top = row == 0, bottom = row == height - 1;
  bool leftEdge = column == 0, rightEdge = column == width - 1;
  if (top && leftEdge) return ACS_ULCORNER;
  if (top && rightEdge) return ACS_URCORNER;
  if (bottom && leftEdge) return ACS_LLCORNER;
  if (bottom && rightEdge) return ACS_LRCORNER;
  if (top || bottom) return ACS_HLINE;
  if (leftEdge || rightEdge) return ACS_VLINE;
  return ' ';
}

}  // namespace

TerminalView::TerminalView() {
  if (has_colors()) {
    start_color();
    init_pair(kWhiteOnBlack, COLOR_WHITE, COLOR_BLACK);
  }
  // Set before erase, which fills the window with this background, so the margins around the
  // centred screen match it.
  bkgdset(' ' | COLOR_PAIR(ColourPair()));
  erase();
}

void TerminalView::Show(const ScreenSnapshot& screen, const std::optional<ErrorBoxRequest>& box,
                        Clock::time_point now) {
  UpdateCursorBlink(screen, !box && Fits(), now);
  // The terminal's size is not compared, so a resize needs Invalidate to be sure of a redraw.
  Shown wanted{screen.version, box, cursorBlinking_ && cursorOn_, cursorRow_, cursorColumn_};
  if (shown_ == wanted) return;
  Draw(screen, box);
  refresh();
  shown_ = std::move(wanted);
}

void TerminalView::Invalidate() {
  shown_.reset();
  // Without this, refresh would send only the differences from what ncurses believes is on the
  // terminal.
  clearok(curscr, TRUE);  // the terminal may show anything now
}

int TerminalView::MillisecondsToNextBlink(Clock::time_point now) const {
  if (!cursorBlinking_) return -1;
  // Rounded up so that poll does not wake before the blink is due: 0.4 ms left gives 1, not 0. An
  // overdue blink gives 0.
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextBlink_ - now).count();
  return static_cast<int>(std::max<decltype(wait)>(wait, 0));
}

bool TerminalView::Fits() const {
  return LINES >= kScreenRows && COLS >= kScreenColumns;
}

void TerminalView::UpdateCursorBlink(const ScreenSnapshot& screen, bool cursorShown,
                                     Clock::time_point now) {
  bool blinking = cursorShown && screen.cursorVisible;
  bool moved = screen.cursorRow != cursorRow_ || screen.cursorColumn != cursorColumn_;
  if (blinking && (moved || !cursorBlinking_)) {
    // Typing keeps the cursor lit; it blinks again once the typing stops.
    cursorOn_ = true;
    nextBlink_ = now + kBlinkPhase;
  } else if (blinking && now >= nextBlink_) {
    // One flip however late the call is: 1200 ms after nextBlink_ it still flips once, and the
    // next phase runs from now.
    cursorOn_ = !cursorOn_;
    nextBlink_ = now + kBlinkPhase;
  }
  cursorBlinking_ = blinking;
  cursorRow_ = screen.cursorRow;
  cursorColumn_ = screen.cursorColumn;
}

void TerminalView::Draw(const ScreenSnapshot& screen, const std::optional<ErrorBoxRequest>& box) {
  erase();
  if (!Fits()) {
    DrawTooSmallNotice();
    return;
  }
  int top = (LINES - kScreenRows) / 2;
  int left = (COLS - kScreenColumns) / 2;
  DrawScreen(screen, top, left);
  if (box) {
    DrawBox(*box, top, left);
  } else if (cursorBlinking_ && cursorOn_) {
    DrawCursor(screen, top, left);
  }
}

void TerminalView::DrawScreen(const ScreenSnapshot& screen, int top, int left) {
  for (int row = 0; row < kScreenRows; ++row) {
    PutText(top + row, left, screen.rows[row], A_NORMAL);
  }
}

void TerminalView::DrawCursor(const ScreenSnapshot& screen, int top, int left) {
  // Snapshot positions count from 1, ncurses from 0: column 81, past the end, is held at 80 and
  // becomes 79.
  int row = std::clamp(screen.cursorRow, 1, kScreenRows) - 1;
  int column = std::clamp(screen.cursorColumn, 1, kScreenColumns) - 1;
  mvchgat(top + row, left + column, 1, A_REVERSE, ColourPair(), nullptr);
}

void TerminalView::DrawBox(const ErrorBoxRequest& box, int top, int left) {
  bool question = box.kind == ErrorBoxRequest::Kind::kQuestion;
  ErrorBoxLayout layout =
      LayOutErrorBox(box.title, box.message, question ? kQuestionFooter : kNoticeFooter);
  int boxTop = top + layout.top - 1;
  int boxLeft = left + layout.left - 1;
  attr_t look = A_REVERSE | COLOR_PAIR(ColourPair());
  // Spaces fill the inside, so the game's text does not show through.
  for (int row = 0; row < layout.height; ++row) {
    for (int column = 0; column < layout.width; ++column) {
      mvaddch(boxTop + row, boxLeft + column,
              BorderCell(row, column, layout.height, layout.width) | look);
    }
  }
  PutText(boxTop, boxLeft + 2, " " + layout.title + " ", A_REVERSE | A_BOLD);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    PutText(boxTop + 1 + static_cast<int>(i), boxLeft + 2, layout.lines[i], A_REVERSE);
  }
}

void TerminalView::DrawTooSmallNotice() {
  std::string notice = "The game needs a window of at least " + std::to_string(kScreenColumns) +
                       " columns and " + std::to_string(kScreenRows) + " rows.\nThis one has " +
                       std::to_string(COLS) + " columns and " + std::to_string(LINES) +
                       " rows: please make it larger.";
  std::vector<std::string> rows = WrapWords(notice, COLS);
  int top = std::max(0, (LINES - static_cast<int>(rows.size())) / 2);
  for (int i = 0; i < static_cast<int>(rows.size()) && top + i < LINES; ++i) {
    int left = std::max(0, (COLS - static_cast<int>(rows[i].size())) / 2);
    PutText(top + i, left, rows[i], A_NORMAL);
  }
}

}  // namespace noughts
