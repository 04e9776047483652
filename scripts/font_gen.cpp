// Build-time converter: reads PSF1/PSF2 console fonts (.psf.gz) and writes
// the C++ source of the two PC fonts declared in src/platform/graph/pc_font.h.
//
//   font_gen OUTPUT.cpp FONT_DIR
//
// For each code page 437 byte it takes the glyph of the Unicode character
// that byte shows, looked up in each font's Unicode table; the fonts of a
// size are tried in order, so later ones fill what earlier ones lack. A font
// without a Unicode table is used only when its code page is known (below).
// The build fails when a character the program's screens rely on (Greek
// letters of the captions, box characters) has no glyph in any font.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace {

struct Font {
  std::string name;
  int height = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // one byte per row
  std::map<char32_t, size_t> unicode;        // first glyph for each character
};

// Code pages of fonts that carry no Unicode table: code page 437 except the
// listed bytes.
struct KnownLayout {
  const char* file;
  std::map<uint8_t, char32_t> differences;
};
const KnownLayout kKnownLayouts[] = {
    // Code page 865 (Nordic): ø, Ø and ¤ in place of ¢, ¥ and ».
    {"cp865-8x8.psf.gz", {{0x9B, U'ø'}, {0x9D, U'Ø'}, {0xAF, U'¤'}}},
};

bool ReadGz(const std::string& path, std::vector<uint8_t>* out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out->insert(out->end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 character at d[p], advancing p; nullopt on a broken one.
std::optional<char32_t> NextUtf8(const std::vector<uint8_t>& d, size_t& p) {
  uint8_t b = d[p];
  int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || p + len > d.size()) return std::nullopt;
  char32_t c = len == 1 ? b : b & (0x7F >> len);
  for (int i = 1; i < len; ++i) c = c << 6 | (d[p + i] & 0x3F);
  p += len;
  return c;
}

std::optional<Font> LoadFont(const std::string& dir, const std::string& file, std::string* error) {
  std::vector<uint8_t> d;
  if (!ReadGz(dir + "/" + file, &d)) {
    *error = "cannot read " + dir + "/" + file;
    return std::nullopt;
  }
  Font font;
  font.name = file;
  size_t count = 0, size = 0, start = 0, width = 8;
  bool table = false, psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    table = d[2] & 2;
    size = d[3];
    font.height = d[3];
    start = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864ab572) {
    psf2 = true;
    start = Le32(d, 8);
    table = Le32(d, 12) & 1;
    count = Le32(d, 16);
    size = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    width = Le32(d, 28);
  } else {
    *error = file + ": not a PSF font";
    return std::nullopt;
  }
  if (width > 8 || size != static_cast<size_t>(font.height) || start + count * size > d.size()) {
    *error = file + ": unsupported glyph size";
    return std::nullopt;
  }
  for (size_t i = 0; i < count; ++i)
    font.glyphs.emplace_back(d.begin() + start + i * size, d.begin() + start + (i + 1) * size);
  size_t p = start + count * size;
  if (table) {
    // Per glyph: its characters, optional combining sequences, terminator.
    for (size_t g = 0; g < count && p < d.size();) {
      if (psf2) {
        if (d[p] == 0xFF) { ++g; ++p; continue; }
        if (d[p] == 0xFE) { while (p < d.size() && d[p] != 0xFF) ++p; continue; }
        auto c = NextUtf8(d, p);
        if (!c) { ++p; continue; }
        font.unicode.emplace(*c, g);
      } else {
        if (p + 1 >= d.size()) break;
        char32_t u = d[p] | d[p + 1] << 8;
        p += 2;
        if (u == 0xFFFF) { ++g; continue; }
        if (u == 0xFFFE) {
          while (p + 1 < d.size() && (d[p] | d[p + 1] << 8) != 0xFFFF) p += 2;
          continue;
        }
        font.unicode.emplace(u, g);
      }
    }
  } else {
    const KnownLayout* layout = nullptr;
    for (const auto& l : kKnownLayouts)
      if (file == l.file) layout = &l;
    if (!layout) {
      *error = file + ": no Unicode table and no known code page";
      return std::nullopt;
    }
    for (int b = 0; b < 256 && b < static_cast<int>(count); ++b) {
      auto diff = layout->differences.find(static_cast<uint8_t>(b));
      font.unicode.emplace(diff != layout->differences.end() ? diff->second : tl::Cp437ToUnicode(b), b);
    }
  }
  return font;
}

bool Required(int b) {
  // Greek letters of the captions and reports, and the box characters.
  return b == 229 || b == 233 || b == 235 || b == 253 || (b >= 0xB3 && b <= 0xDA);
}

// Picks the glyph for each byte; false (with the missing characters named)
// when a required one is missing.
bool Assemble(const std::vector<Font>& fonts, int height, std::vector<std::vector<uint8_t>>* out,
              std::string* error) {
  out->assign(256, std::vector<uint8_t>(height, 0));
  if (fonts.empty()) {
    *error = "no usable console font of height " + std::to_string(height);
    return false;
  }
  std::string missing, blank;
  for (int b = 0; b < 256; ++b) {
    char32_t c = tl::Cp437ToUnicode(static_cast<uint8_t>(b));
    if (b == 0) continue;  // blank
    bool found = false;
    for (const Font& f : fonts) {
      auto it = f.unicode.find(c);
      if (it == f.unicode.end() && c == U'\u00A0') it = f.unicode.find(U' ');
      if (it != f.unicode.end() && it->second < f.glyphs.size()) {
        (*out)[b] = f.glyphs[it->second];
        found = true;
        break;
      }
    }
    if (!found) {
      std::string utf8;
      tl::AppendUtf8(utf8, c);
      if (Required(b)) {
        missing.append(" ").append(std::to_string(b)).append(" (").append(utf8).append(")");
      } else {
        blank.append(" ").append(std::to_string(b)).append(" (").append(utf8).append(")");
      }
    }
  }
  if (!blank.empty())
    std::fprintf(stderr, "font_gen: no glyph of height %d, left blank:%s\n", height, blank.c_str());
  if (!missing.empty()) {
    *error = "no glyph of height " + std::to_string(height) + " for required characters:" + missing;
    return false;
  }
  return true;
}

void WriteTable(std::ofstream& out, const char* name, int height,
                const std::vector<std::vector<uint8_t>>& glyphs) {
  out << "const uint8_t " << name << "[256][" << height << "] = {\n";
  char buf[8];
  for (int b = 0; b < 256; ++b) {
    out << "    {";
    for (int r = 0; r < height; ++r) {
      std::snprintf(buf, sizeof buf, "0x%02X", glyphs[b][r]);
      out << (r ? ", " : "") << buf;
    }
    out << "},  // " << b << "\n";
  }
  out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: font_gen OUTPUT.cpp FONT_DIR\n");
    return 2;
  }
  const std::string output = argv[1], dir = argv[2];
  // The 8 x 8 font in the PC's own layout first, then fonts with Unicode
  // tables for what it lacks.
  const std::vector<std::string> sources8 = {"cp865-8x8.psf.gz", "lat1-08.psf.gz", "Cyr_a8x8.psf.gz",
                                             "LatArCyrHeb-08.psf.gz", "iso07.f08.psf.gz"};
  const std::vector<std::string> sources16 = {"default8x16.psf.gz", "lat1-16.psf.gz",
                                              "LatArCyrHeb-16.psf.gz"};
  std::string error;
  auto load = [&](const std::vector<std::string>& files, int height, std::vector<Font>* fonts) {
    for (const auto& file : files) {
      std::string why;
      auto f = LoadFont(dir, file, &why);
      if (!f) {
        std::fprintf(stderr, "font_gen: skipping %s\n", why.c_str());
      } else if (f->height != height) {
        std::fprintf(stderr, "font_gen: skipping %s: height %d\n", file.c_str(), f->height);
      } else {
        fonts->push_back(std::move(*f));
      }
    }
  };
  std::vector<Font> fonts8, fonts16;
  load(sources8, 8, &fonts8);
  load(sources16, 16, &fonts16);
  std::vector<std::vector<uint8_t>> glyphs8, glyphs16;
  if (!Assemble(fonts8, 8, &glyphs8, &error) || !Assemble(fonts16, 16, &glyphs16, &error)) {
    std::fprintf(stderr,
                 "font_gen: %s\n(the console fonts of Debian's console-data package are needed in %s)\n",
                 error.c_str(), dir.c_str());
    return 1;
  }
  const std::string temp = output + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << "// Generated by scripts/font_gen.cpp from the console fonts in " << dir << ".\n";
    out << "#include \"platform/graph/pc_font.h\"\n\nnamespace tl {\n\n";
    WriteTable(out, "kFont8x8", 8, glyphs8);
    WriteTable(out, "kFont8x16", 16, glyphs16);
    out << "}  // namespace tl\n";
    if (!out.flush()) {
      std::fprintf(stderr, "font_gen: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), output.c_str()) != 0) {
    std::fprintf(stderr, "font_gen: cannot rename %s to %s\n", temp.c_str(), output.c_str());
    return 1;
  }
  return 0;
}
