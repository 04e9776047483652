/*
 * Formats pages as line-based text, numbering them from 1, with the text runs of a page before its
 * images whatever order they were printed in.
 */
#include "page_model.h"

#include <cstdio>

namespace tl {

std::string DumpPages(const std::vector<PrintedPage>& pages) {
  std::string out;
  // Holds one short formatted piece at a time; run text of any length goes straight to `out`.
  char buf[128];
  for (size_t p = 0; p < pages.size(); ++p) {
    std::snprintf(buf, sizeof buf, "page %zu\n", p + 1);
    out += buf;
    for (const TextRun& run : pages[p].text) {
      std::snprintf(buf, sizeof buf, "text x=%d y=%d pitch=%d \"", run.x, run.y, run.pitch);
      out += buf;
      for (char c : run.text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += "\"\n";
    }
    for (const BitImage& image : pages[p].images) {
      std::snprintf(buf, sizeof buf, "image x=%d y=%d dpi=%d columns=%zu data=", image.x, image.y,
                    image.dpi, image.columns.size());
      out += buf;
      for (uint8_t b : image.columns) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        out += buf;
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace tl
