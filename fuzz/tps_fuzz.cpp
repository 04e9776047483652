// The landmark readers of the convert tool (TPS, CSV) and its list-file
// reader over arbitrary text. Byte 0 picks the reader and the import
// options; the rest is the file. Every note names a line of the file, and
// a specimen the import would write comes back the same when it is written
// as TPS or CSV and read again (coordinates as the shape file holds them).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/real48.h"
#include "csv_reader.h"
#include "fuzz_check.h"
#include "import_checks.h"
#include "landmark_writer.h"
#include "list_file.h"
#include "shapes/list_file_format.h"
#include "shape_names.h"
#include "text_lines.h"
#include "tps_reader.h"

namespace {

using namespace tl;

void CheckNotes(const std::vector<LineNote>& notes, int lines) {
  for (const LineNote& n : notes) {
    FUZZ_CHECK(n.line >= 0 && n.line <= lines + 1);
    FUZZ_CHECK(!n.text.empty());
  }
}

bool SamePoints(const std::vector<Point2>& a, const std::vector<Point2>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (RoundToReal48(a[i].x) != RoundToReal48(b[i].x) || RoundToReal48(a[i].y) != RoundToReal48(b[i].y))
      return false;
  return true;
}

void CheckWriteBack(const std::vector<NamedShape>& shapes) {
  if (shapes.empty()) return;
  LandmarkInput tps = ReadTps(FormatTps(shapes));
  FUZZ_CHECK(tps.specimens.size() == shapes.size());
  FUZZ_CHECK(tps.problems.empty());
  for (size_t i = 0; i < shapes.size(); ++i) {
    FUZZ_CHECK(tps.specimens[i].refusals.empty());
    FUZZ_CHECK(tps.specimens[i].id == shapes[i].name);
    FUZZ_CHECK(SamePoints(tps.specimens[i].landmarks, shapes[i].landmarks));
    FUZZ_CHECK(SamePoints(tps.specimens[i].accents, shapes[i].accents));
  }
  LandmarkInput csv = ReadLandmarkCsv(FormatLandmarkCsv(shapes));
  FUZZ_CHECK(csv.problems.empty());
  size_t at = 0;
  for (const NamedShape& s : shapes) {
    if (s.landmarks.empty()) continue;  // a CSV has no rows for it
    FUZZ_CHECK(at < csv.specimens.size());
    FUZZ_CHECK(csv.specimens[at].refusals.empty());
    FUZZ_CHECK(SamePoints(csv.specimens[at].landmarks, s.landmarks));
    ++at;
  }
  FUZZ_CHECK(at == csv.specimens.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t how = data[0];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int lines = static_cast<int>(SplitLines(text).size());

  if ((how & 3) == 2) {
    ListContents list = ReadListFile(text);
    CheckNotes(list.problems, lines);
    for (const ListEntry& e : list.entries) {
      FUZZ_CHECK(e.line >= 2 && e.line <= lines);
      // At most 15 PC characters, each at most three bytes of UTF-8.
      FUZZ_CHECK(!e.name.empty() && e.name.size() <= 3 * kListNameLength);
    }
    return 0;
  }

  LandmarkInput in = (how & 3) == 1 ? ReadLandmarkCsv(text) : ReadTps(text);
  CheckNotes(in.problems, lines);
  CheckNotes(in.warnings, lines);
  ImportOptions options{(how & 4) != 0, (how & 8) != 0};
  std::vector<NamedShape> written;
  for (Specimen& s : in.specimens) {
    CheckNotes(s.refusals, lines);
    FUZZ_CHECK(s.landmarkLines.size() == s.landmarks.size());
    // The name an import would give it: at most 15 of A-Z, 0-9, - and _.
    std::string name = WantedShapeName(s, "LIST");
    FUZZ_CHECK(!name.empty() && name.size() <= kMaxNameLength);
    for (char c : name) FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
    PrepareSpecimen(s, options);
    CheckNotes(s.refusals, lines);
    CheckNotes(s.warnings, lines);
    if (!s.refusals.empty()) continue;
    FUZZ_CHECK(s.landmarks.size() <= 60 && s.accents.size() <= 60);
    written.push_back({"S" + std::to_string(s.number), s.landmarks, s.accents});
  }
  CheckWriteBack(written);
  return 0;
}
