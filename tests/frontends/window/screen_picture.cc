/*
 * Reads window pictures back into text and compares them with the frames RenderFrame draws for a
 * text screen. Reading looks up the pixels of a cell in the console font, first as they are and
 * then as a glyph under the cursor bar. Comparing goes pixel by pixel against frames drawn in both
 * blink phases. Rows and columns count from 1, pixels and array indexes from 0, hence the many "-
 * 1" steps. The remaining code shrinks enlarged pictures and saves pictures as PNG with a small
 * encoder of its own.
 */
#include "frontends/window/screen_picture.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>

#include "frontends/window/frame.h"

namespace noughts::testing {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Many bytes share the blank glyph: a blank cell reads as a space.
const std::map<Glyph, unsigned char>& BytesByGlyph() {
  static const std::map<Glyph, unsigned char> bytes = [] {
    std::map<Glyph, unsigned char> table;
    // emplace keeps the entry that is already there, so the space must go in before the loop.
    // Among other bytes that share a glyph, the lowest one wins for the same reason.
    table.emplace(kConsoleFont[' '], ' ');
    for (int byte = 0; byte < 256; ++byte) table.emplace(kConsoleFont[byte], byte);
    return table;
  }();
  return bytes;
}

// The cell's pixels as a glyph; nothing when a pixel is neither white nor black.
std::optional<Glyph> CellGlyph(const Image& picture, int row, int column) {
  Glyph glyph{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    for (int x = 0; x < kGlyphWidth; ++x) {
      uint32_t pixel = picture.At((column - 1) * kGlyphWidth + x, (row - 1) * kGlyphHeight + y);
      if (pixel != kWhite && pixel != kBlack) return std::nullopt;
      // The leftmost pixel is the top bit: x = 0 sets 0x80 and x = 7 sets 0x01.
      if (pixel == kWhite) glyph[y] |= 0x80 >> x;
    }
  }
  return glyph;
}

Glyph WithCursorBar(Glyph glyph) {
  for (int y = kCursorFirstPixelRow; y <= kCursorLastPixelRow; ++y) glyph[y] = 0xFF;
  return glyph;
}

// The byte whose glyph, with the bar drawn over it, is `glyph`; a blank first.
std::optional<unsigned char> ByteUnderCursorBar(const Glyph& glyph) {
  // Drawing the bar over a glyph that already has it changes nothing, so any change here means the
  // bar is missing or incomplete.
  if (WithCursorBar(glyph) != glyph) return std::nullopt;
  if (WithCursorBar(kConsoleFont[' ']) == glyph) return ' ';
  for (int byte = 0; byte < 256; ++byte) {
    if (WithCursorBar(kConsoleFont[byte]) == glyph) return static_cast<unsigned char>(byte);
  }
  return std::nullopt;
}

// The plain lookup comes first, so a font glyph that fills the bar's rows by itself is read as its
// own byte and not as another character under the bar.
char ReadCell(const Image& picture, int row, int column) {
  std::optional<Glyph> glyph = CellGlyph(picture, row, column);
  if (!glyph) return kUnreadable;
  auto found = BytesByGlyph().find(*glyph);
  if (found != BytesByGlyph().end()) return static_cast<char>(found->second);
  std::optional<unsigned char> underBar = ByteUnderCursorBar(*glyph);
  return underBar ? static_cast<char>(*underBar) : kUnreadable;
}

std::vector<uint32_t> Frame(const ScreenSnapshot& screen, bool blinkOn) {
  std::vector<uint32_t> frame(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  RenderFrame(screen, blinkOn, frame);
  return frame;
}

// Whether the cell at a 1-based row and column is the same in the picture
// and in the frame.
bool CellMatchesFrame(const Image& picture, const std::vector<uint32_t>& frame, int row,
                      int column) {
  for (int y = (row - 1) * kGlyphHeight; y < row * kGlyphHeight; ++y) {
    for (int x = (column - 1) * kGlyphWidth; x < column * kGlyphWidth; ++x) {
      // Only the low 24 bits of the frame's pixel, its colour, take part in the comparison.
      if (picture.At(x, y) != (frame[static_cast<size_t>(y) * kFrameWidth + x] & 0xFFFFFF)) {
        return false;
      }
    }
  }
  return true;
}

bool IsPictureOfTheScreen(const Image& picture) {
  return picture.width == kFrameWidth && picture.height == kFrameHeight;
}

// --- PNG: 8-bit RGB, deflate in stored (uncompressed) blocks.

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

// The length counts the data alone, while the checksum covers the type and the data together.
void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  std::string typed = type + data;
  png += typed;
  PutBigEndian(png, Crc32(typed));
}

std::string StoredZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  // The two running sums of Adler-32, taken over the raw bytes and not over the block headers.
  // They end the stream with b in the upper 16 bits.
  uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so it holds at most 65535 bytes: 70000 bytes become blocks
  // of 65535 and 4465. The test for at == 0 gives empty input one block of length 0, as the stream
  // needs a final block.
  for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    size_t length = std::min<size_t>(65535, raw.size() - at);
    // The first byte is 1 on the last block and 0 before it. The length follows with its low byte
    // first, then its complement in the same order.
    z += static_cast<char>(at + length >= raw.size() ? 1 : 0);
    z += static_cast<char>(length & 0xFF);
    z += static_cast<char>(length >> 8);
    z += static_cast<char>(~length & 0xFF);
    z += static_cast<char>((~length >> 8) & 0xFF);
    z += raw.substr(at, length);
  }
  PutBigEndian(z, (b << 16) | a);
  return z;
}

}  // namespace

bool PictureText::Contains(std::string_view text) const {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string PictureText::Text() const {
  std::string text;
  for (const std::string& row : rows) {
    for (char c : row) text += c == kUnreadable ? '?' : c;
    text += '\n';
  }
  return text;
}

PictureText ReadPicture(const Image& picture) {
  PictureText text;
  if (!IsPictureOfTheScreen(picture)) return text;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      text.rows[row - 1] += ReadCell(picture, row, column);
    }
  }
  return text;
}

std::vector<std::string> CellsDiffering(const Image& picture, const ScreenSnapshot& screen,
                                        CursorBar bar) {
  if (!IsPictureOfTheScreen(picture)) {
    return {"picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height)};
  }
  // The two frames differ at most in the cursor's cell.
  std::vector<uint32_t> barShown = Frame(screen, true);
  std::vector<uint32_t> barHidden = Frame(screen, false);
  PictureText read = ReadPicture(picture);
  std::vector<std::string> differing;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string columns;
    for (int column = 1; column <= kScreenColumns; ++column) {
      // With kShown the hidden phase is not tried, so a cursor cell without its bar is listed as
      // differing.
      bool matches =
          CellMatchesFrame(picture, barShown, row, column) ||
          (bar == CursorBar::kEitherPhase && CellMatchesFrame(picture, barHidden, row, column));
      if (!matches) columns += " " + std::to_string(column);
    }
    if (columns.empty()) continue;
    std::string shown = read.rows[row - 1];
    std::replace(shown.begin(), shown.end(), kUnreadable, '?');
    differing.push_back("row " + std::to_string(row) + ", columns" + columns + "\n  should be [" +
                        screen.rows[row - 1] + "]\n  reads as  [" + shown + "]");
  }
  return differing;
}

bool CursorBarShown(const Image& picture, const ScreenSnapshot& screen) {
  // The frame keeps a cursor parked past the edge on the last cell.
  int row = std::clamp(screen.cursorRow, 1, kScreenRows);
  int column = std::clamp(screen.cursorColumn, 1, kScreenColumns);
  // The size is checked before any cell is read. The cell must also differ from the hidden phase:
  // where a character fills the bar's rows itself, both frames look alike and the answer is false.
  return screen.cursorVisible && IsPictureOfTheScreen(picture) &&
         CellMatchesFrame(picture, Frame(screen, true), row, column) &&
         !CellMatchesFrame(picture, Frame(screen, false), row, column);
}

// The factor must be at least 1. Pixels beyond the last whole block are left out unchecked: a
// width of 1281 at factor 2 gives 640 columns and ignores the last pixel column.
Image ShrinkByWholeFactor(const Image& picture, int factor) {
  Image small{picture.width / factor, picture.height / factor, {}};
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      uint32_t pixel = picture.At(x * factor, y * factor);
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          if (picture.At(x * factor + dx, y * factor + dy) != pixel) return {};
        }
      }
      small.pixels.push_back(pixel);
    }
  }
  return small;
}

bool WritePng(const std::filesystem::path& file, const Image& picture) {
  std::string header;
  PutBigEndian(header, static_cast<uint32_t>(picture.width));
  PutBigEndian(header, static_cast<uint32_t>(picture.height));
  // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string raw;
  for (int y = 0; y < picture.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < picture.width; ++x) {
      uint32_t pixel = picture.At(x, y);
      raw +=
          {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", "");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << png;
  return static_cast<bool>(out);
}

}  // namespace noughts::testing
