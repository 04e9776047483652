// List files and the number-entry line over arbitrary bytes. Byte 0 picks
// the part: even, the rest is a list file, parsed (at most 600 names, none
// longer than 15 characters or holding a line end, a malformed count reads
// none) and then read and shown page by page through the Workspace with the
// scroll steps the keys make; odd, the rest are keys typed on the number-
// entry line of a range prompt over a list of three names, until the input
// ends (the numbers are within 16 bits, never more than asked for).
#include <cstdint>
#include <fstream>
#include <string_view>

#include "shapes/list_file_format.h"
#include "batch/dialogs/list_files.h"
#include "batch/dialogs/number_entry.h"
#include "fuzz_check.h"
#include "fuzz_machine.h"
#include "multivariate/batch_tables.h"
#include "platform/files/errors.h"

namespace {

using namespace tl;

void Write(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

void ListFile(std::string_view text, uint8_t how) {
  ListFileContents c = ParseListFile(text);
  FUZZ_CHECK(c.names.size() <= static_cast<size_t>(kMaxListFiles));
  if (c.countMalformed) FUZZ_CHECK(c.names.empty());
  FUZZ_CHECK(static_cast<long>(c.names.size()) <= std::max(0L, c.declared));
  for (const std::string& n : c.names) {
    FUZZ_CHECK(n.size() <= kListNameLength);
    FUZZ_CHECK(n.find('\n') == std::string::npos);
  }
  std::string notice = ListFileNotice(c);
  FUZZ_CHECK(notice.empty() == (c.declared <= static_cast<long>(c.names.size())));

  Write("F.LST", text);
  fuzz::FuzzMachine m;
  Workspace& ws = *m.ws;
  ws.list.listName = "F.LST";
  try {
    static const int kSteps[] = {0, 1, 8, 16, -1, -8};
    ShowList(ws, 0);
    for (int k = 0; k < 8; ++k) {
      ShowList(ws, kSteps[(how >> 1) % 6]);
      how = static_cast<uint8_t>(how * 5 + 1);
      FUZZ_CHECK(ws.list.listTop >= 0);
    }
    FUZZ_CHECK(ws.list.listLength == static_cast<int>(c.names.size()));
  } catch (const RunError& e) {
    FUZZ_CHECK(c.countMalformed && e.code == kBadNumber);
  }
}

void NumberKeys(std::string_view keys, uint8_t how) {
  // The entry as a pure state first.
  NumberEntry entry;
  entry.wanted = 2 + (how >> 1) % 2;
  for (char k : keys) {
    if (entry.Done()) break;
    entry.PlainKey(static_cast<uint8_t>(k));
    FUZZ_CHECK(entry.digits.size() <= 5 && entry.entered <= entry.wanted);
  }

  Write("F.LST", "3\nA\nB\nC\n");
  fuzz::FuzzMachine m;
  Workspace& ws = *m.ws;
  ws.list.listName = "F.LST";
  m.display.Feed(std::string(keys));
  try {
    ShowList(ws, 0);
    for (;;) {
      std::array<uint16_t, 3> buf{static_cast<uint16_t>(entry.wanted), 0, 0};
      ReadNumbers(ws, buf);
      FUZZ_CHECK(ws.list.numbersEntered == entry.wanted);
    }
  } catch (const RunError& e) {
    FUZZ_CHECK(e.code == kReadPastEnd);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::EnterScratchDirectory();
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 1) NumberKeys(rest, data[0]);
  else ListFile(rest, data[0]);
  return 0;
}
