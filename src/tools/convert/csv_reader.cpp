/*
 * Turns CSV text into specimens in two stages. The header row fixes which column holds what; each
 * later row is split, matched to its specimen by name, and its numbers are held in a Row list kept
 * beside that specimen. A bad header ends the reading, while a bad row is noted on its specimen or
 * on the input and reading goes on. Once the rows are in, specimens without a refusal have theirs
 * sorted, checked for gaps and repeats, and copied into landmarks.
 */
#include "csv_reader.h"

#include <algorithm>
#include <map>
#include <optional>

#include "text_lines.h"

namespace tl {

// Starts with one field, so an empty line gives one empty field and a,,b gives three. A quote may
// open in mid-field: ab"c,d"e is the single field abc,de. If the closing quote is absent, the rest
// of the line belongs to the field.
std::vector<std::string> SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one, or "a""b" would leave quoted mode
      // in the middle. The extra ++i steps over the second quote of the pair.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  for (auto& f : fields) f = std::string(TrimBlanks(f));
  return fields;
}

// Inner quotes are doubled, so a"b is written as "a""b", which SplitCsvLine reads back as a"b.
std::string CsvField(std::string_view s) {
  bool plain = s.find_first_of(",\"\r\n") == std::string_view::npos && TrimBlanks(s) == s;
  if (plain) return std::string(s);
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

namespace {

struct Row {
  long landmark;
  double x, y;
  int line;
};

void FinishSpecimen(Specimen& s, std::vector<Row>& rows) {
  // After sorting, comparing neighbours is enough to find repeats and gaps. The sort is stable, so
  // of two equal numbers the later row in the file is the one reported.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.landmark < b.landmark; });
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].landmark == rows[i - 1].landmark) {
      s.refusals.push_back({rows[i].line, "landmark " + std::to_string(rows[i].landmark) +
                                              " given again (first on line " +
                                              std::to_string(rows[i - 1].line) + ")"});
      return;
    }
    // Repeats have returned above, so a larger step is a gap: 3 followed by 6 reports landmark 4
    // as missing. A refusal here leaves landmarks empty.
    if (rows[i].landmark != rows[i - 1].landmark + 1) {
      s.refusals.push_back({rows[i].line, "landmark " + std::to_string(rows[i - 1].landmark + 1) +
                                              " missing before landmark " +
                                              std::to_string(rows[i].landmark)});
      return;
    }
  }
  for (const Row& r : rows) {
    s.landmarks.push_back({r.x, r.y});
    s.landmarkLines.push_back(r.line);
  }
}

}  // namespace

LandmarkInput ReadLandmarkCsv(std::string_view text) {
  LandmarkInput out;
  const auto lines = SplitLines(text);
  int specimenCol = -1, landmarkCol = -1, xCol = -1, yCol = -1;
  size_t columns = 0;
  bool header = false;
  std::map<std::string, size_t> index;  // specimen name -> position
  // rows[i] belongs to out.specimens[i]; both must grow together.
  std::vector<std::vector<Row>> rows;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    std::string_view line = TrimBlanks(lines[i]);
    if (line.empty() || line.front() == '#') continue;
    auto fields = SplitCsvLine(line);
    if (!header) {
      for (size_t c = 0; c < fields.size(); ++c) {
        std::string name = UpperAscii(fields[c]);
        int col = static_cast<int>(c);
        if (name == "SPECIMEN") specimenCol = col;
        else if (name == "LANDMARK") landmarkCol = col;
        else if (name == "X") xCol = col;
        else if (name == "Y") yCol = col;
      }
      if (specimenCol < 0 || landmarkCol < 0 || xCol < 0 || yCol < 0) {
        out.problems.push_back({number, "the header must name the columns specimen,landmark,x,y"});
        return out;
      }
      // A row need reach no further than the rightmost needed column. With the four in positions 0
      // to 3, columns is 4 and a fifth field may be absent.
      columns = static_cast<size_t>(std::max({specimenCol, landmarkCol, xCol, yCol})) + 1;
      header = true;
      continue;
    }
    if (fields.size() < columns || fields[specimenCol].empty()) {
      out.problems.push_back({number, "a row needs the fields specimen,landmark,x,y"});
      continue;
    }
    const std::string& name = fields[specimenCol];
    // A known name leaves the map unchanged and yields its earlier position. Positions are stored
    // rather than pointers because emplace_back can move the specimens.
    auto [it, added] = index.emplace(name, out.specimens.size());
    if (added) {
      Specimen& s = out.specimens.emplace_back();
      s.number = static_cast<int>(out.specimens.size());
      s.line = number;
      s.id = name;
      rows.emplace_back();
    }
    Specimen& s = out.specimens[it->second];
    auto landmark = ParseInteger(fields[landmarkCol]);
    auto x = ParseReal(fields[xCol]);
    auto y = ParseReal(fields[yCol]);
    if (!landmark) s.refusals.push_back({number, "landmark number \"" + fields[landmarkCol] + "\" is not a whole number"});
    else if (!x || !y) s.refusals.push_back({number, "coordinates \"" + fields[xCol] + "\", \"" + fields[yCol] + "\" are not numbers"});
    else rows[it->second].push_back({*landmark, *x, *y, number});
  }
  if (!header) out.problems.push_back({0, "no header line specimen,landmark,x,y"});
  for (size_t i = 0; i < out.specimens.size(); ++i)
    if (out.specimens[i].refusals.empty()) FinishSpecimen(out.specimens[i], rows[i]);
  return out;
}

}  // namespace tl
