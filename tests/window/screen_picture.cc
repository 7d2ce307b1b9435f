/*
 * Checks pictures of the window pixel by pixel against the console font, and saves them as PNG
 * files built in memory. CellsDiffering asks CellShows about each cell and reads a row back as
 * text only when it differs. It takes frame-sized pictures only, so one of an enlarged window must
 * go through ShrinkByWholeFactor first. WritePng lays out the pixel rows, StoredZlib wraps them
 * and PutChunk frames each part with its length and checksum.
 */
#include "window/screen_picture.h"

#include <array>
#include <fstream>

#include "platform/window/frame.h"

namespace noughts::testing {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// The best guess at what a cell shows, for failure messages; '?' when no
// printable character matches.
char ReadCell(const Image& picture, int row, int column) {
  // The lowest matching code wins. The cursor's bar is not tried, so a cell with the bar lit may
  // read as '?' or as another character.
  for (int c = 32; c < 127; ++c) {
    if (CellShows(picture, row, column, static_cast<unsigned char>(c), false)) return char(c);
  }
  return '?';
}

std::string ReadRow(const Image& picture, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += ReadCell(picture, row, column);
  return text;
}

// --- PNG: 8-bit RGB, deflate in stored (uncompressed) blocks.

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The CRC goes low bit first: 0 - 1 is all ones and lets the polynomial through, 0 - 0 masks
    // it out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// The byte order PNG wants on any machine: 640 is 0x280 and goes out as 00 00 02 80.
void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBigEndian(png, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data, while the length before it counts the data alone.
  std::string typed = type + data;
  png += typed;
  PutBigEndian(png, Crc32(typed));
}

std::string StoredZlib(const std::string& raw) {
  std::string z = "\x78\x01";
  // The two sums of Adler-32, taken over the raw bytes. For the single byte 97 both end as 98,
  // giving 0x00620062.
  uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block's length has 16 bits, hence the step of 65535. A 640x480 picture has 480 * 1921
  // = 922080 raw bytes: 14 full blocks and one of 4590. The test for 0 gives empty input its one
  // final block.
  for (size_t at = 0; at == 0 || at < raw.size(); at += 65535) {
    size_t length = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + length >= raw.size() ? 1 : 0);
    // Length, then its complement, each low byte first, unlike the big-endian checksum at the end:
    // 4590 is 0x11EE and goes out as EE 11 11 EE.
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

bool CellShows(const Image& picture, int row, int column, unsigned char byte, bool cursorBar) {
  const Glyph& glyph = kConsoleFont[byte];
  for (int y = 0; y < kGlyphHeight; ++y) {
    bool bar = cursorBar && y >= kCursorFirstPixelRow && y <= kCursorLastPixelRow;
    for (int x = 0; x < kGlyphWidth; ++x) {
      // The high bit is the leftmost pixel: a glyph row of 0x18 lights x = 3 and 4.
      bool lit = bar || (glyph[y] & (0x80 >> x));
      uint32_t pixel = picture.At((column - 1) * kGlyphWidth + x, (row - 1) * kGlyphHeight + y);
      if (pixel != (lit ? kWhite : kBlack)) return false;
    }
  }
  return true;
}

std::vector<std::string> CellsDiffering(const Image& picture, const ShownScreen& screen) {
  // Comes before any pixel is read, as the cell positions below assume a full frame.
  if (picture.width != kFrameWidth || picture.height != kFrameHeight) {
    return {"picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height)};
  }
  std::vector<std::string> differing;
  for (int row = 1; row <= kScreenRows; ++row) {
    bool rowDiffers = false;
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Without the cast, a byte above 127 could become a negative index into the font where char
      // is signed.
      auto byte = static_cast<unsigned char>(screen.rows[row - 1][column - 1]);
      bool cursorCell =
          screen.cursorVisible && row == screen.cursorRow && column == screen.cursorColumn;
      bool matches = CellShows(picture, row, column, byte, false) ||
                     (cursorCell && CellShows(picture, row, column, byte, true));
      rowDiffers |= !matches;
    }
    if (rowDiffers) {
      differing.push_back("row " + std::to_string(row) + " should be [" + screen.rows[row - 1] +
                          "]\n             reads as [" + ReadRow(picture, row) + "]");
    }
  }
  return differing;
}

Image ShrinkByWholeFactor(const Image& picture, int factor) {
  // Whole division drops a remainder at the right and bottom edges: 1281 by 2 gives 640. The
  // factor must be at least 1.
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
  // The explicit length keeps the zero bytes, at the first of which a plain literal would end.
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
  // Opening the file does not create missing folders. A failure here throws, while a failed write
  // gives false.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << png;
  return static_cast<bool>(out);
}

}  // namespace noughts::testing
