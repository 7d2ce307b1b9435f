// Build-time tool: turns an 8x16 PSF1 console font into a C++ table of 256
// glyphs, one per byte, byte b showing the character U+00b (Latin-1).
//   make_font_data <font.psf> <out.cc>
// The font must carry a Unicode table, which is how a glyph is found for a
// character whatever order the font keeps its glyphs in.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphHeight = 16;
constexpr uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr uint8_t kPsf1Mode512 = 0x01, kPsf1ModeHasTable = 0x02;
constexpr uint16_t kTableEntryEnd = 0xFFFF, kTableSequenceStart = 0xFFFE;

struct Psf1 {
  std::vector<uint8_t> glyphBytes;      // glyphCount * 16
  std::map<uint32_t, int> glyphOfCode;  // code point -> glyph index
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "make_font_data: %s\n", message.c_str());
  return false;
}

// Reads the Unicode table: per glyph, code points up to 0xFFFF; after a
// 0xFFFE come combining sequences, which a byte never needs.
bool ReadTable(const std::vector<uint8_t>& data, size_t at, int glyphCount, Psf1& font) {
  for (int glyph = 0; glyph < glyphCount; ++glyph) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > data.size()) return Fail("Unicode table cut short");
      uint16_t code = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
      at += 2;
      if (code == kTableEntryEnd) break;
      if (code == kTableSequenceStart) inSequence = true;
      if (!inSequence) font.glyphOfCode.try_emplace(code, glyph);
    }
  }
  return true;
}

bool ReadPsf1(const std::vector<uint8_t>& data, Psf1& font) {
  if (data.size() < 4 || data[0] != kPsf1Magic0 || data[1] != kPsf1Magic1) {
    return Fail("not a PSF1 font");
  }
  if (data[3] != kGlyphHeight) return Fail("glyphs are not 16 pixels high");
  if (!(data[2] & kPsf1ModeHasTable)) return Fail("font has no Unicode table");
  int glyphCount = (data[2] & kPsf1Mode512) ? 512 : 256;
  size_t glyphEnd = 4 + static_cast<size_t>(glyphCount) * kGlyphHeight;
  if (data.size() < glyphEnd) return Fail("glyphs cut short");
  font.glyphBytes.assign(data.begin() + 4, data.begin() + static_cast<long>(glyphEnd));
  return ReadTable(data, glyphEnd, glyphCount, font);
}

// The glyph shown for byte b: blank for control bytes, '?' where the font
// has no such character.
int GlyphForByte(const Psf1& font, int b, int blank) {
  bool control = b < 0x20 || (b >= 0x7F && b < 0xA0);
  if (control) return blank;
  auto found = font.glyphOfCode.find(static_cast<uint32_t>(b));
  if (found != font.glyphOfCode.end()) return found->second;
  return font.glyphOfCode.at('?');
}

void WriteTable(const Psf1& font, const char* source, std::FILE* out) {
  int blank = font.glyphOfCode.at(' ');
  std::fprintf(out, "// Generated at build time from %s; do not edit.\n", source);
  std::fprintf(out, "#include \"frontends/window/font.h\"\n\nnamespace noughts {\n\n");
  std::fprintf(out, "const std::array<Glyph, 256> kConsoleFont = {{\n");
  for (int b = 0; b < 256; ++b) {
    int glyph = GlyphForByte(font, b, blank);
    std::fprintf(out, "    {{");
    for (int row = 0; row < kGlyphHeight; ++row) {
      std::fprintf(out, "%s0x%02X", row ? ", " : "", font.glyphBytes[glyph * kGlyphHeight + row]);
    }
    std::fprintf(out, "}},  // byte %d\n", b);
  }
  std::fprintf(out, "}};\n\n}  // namespace noughts\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_font_data <font.psf> <out.cc>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), {}};
  Psf1 font;
  if (!ReadPsf1(data, font)) return 1;
  if (!font.glyphOfCode.count(' ') || !font.glyphOfCode.count('?')) {
    Fail("font lacks a blank or a question mark");
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return Fail(std::string("cannot write ") + argv[2]), 1;
  WriteTable(font, argv[1], out);
  return std::fclose(out) == 0 ? 0 : 1;
}
