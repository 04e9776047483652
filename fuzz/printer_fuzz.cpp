// The print tool's reading of a printer stream over arbitrary bytes: at
// least one page, everything placed on the paper (no negative position, no
// line below the page it is on), no more pages than the bytes can feed, and
// the page dump of it.
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "page_model.h"
#include "printer_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tl::PrinterOutput out = tl::InterpretPrinterStream(std::span<const uint8_t>(data, size));
  FUZZ_CHECK(!out.pages.empty());
  FUZZ_CHECK(out.pages.size() <= size + 1);
  for (const tl::PrintedPage& page : out.pages) {
    for (const tl::TextRun& t : page.text) {
      FUZZ_CHECK(t.x >= 0 && t.y >= 0 && t.y < tl::kPageLength);
      FUZZ_CHECK(t.pitch > 0);
    }
    for (const tl::BitImage& b : page.images) {
      FUZZ_CHECK(b.x >= 0 && b.y >= 0 && b.y < tl::kPageLength);
      FUZZ_CHECK(b.dpi > 0);
    }
  }
  tl::DumpPages(out.pages);
  return 0;
}
