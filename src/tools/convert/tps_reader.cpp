/*
 * Turns TPS text into specimens in one pass over its lines. A KEY=value line goes to KeyLine,
 * which closes the open block and may start another; other lines are taken as coordinates and
 * counted against the open block. The next LM= or the end of the text finishes a specimen, and its
 * announced curve count is checked then. Faults inside a specimen are added to its refusals and
 * reading goes on, so one pass can report several.
 */
#include "base/exact_arithmetic.h"
#include "tps_reader.h"

#include <cctype>
#include <optional>
#include <string>

#include "text_lines.h"

namespace tl {
namespace {

// "KEY=value" with a key that starts with a letter; blanks around both.
bool SplitKey(std::string_view line, std::string& key, std::string_view& value) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view k = TrimBlanks(line.substr(0, eq));
  if (k.empty() || !std::isalpha(static_cast<unsigned char>(k.front()))) return false;
  // A key may hold only letters, digits and "_", so a line like "a b=c" is not taken for one. The
  // casts are needed because isalnum is undefined for negative char values.
  for (char c : k)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  key = UpperAscii(k);
  value = TrimBlanks(line.substr(eq + 1));
  return true;
}

std::string Quoted(std::string_view s) {
  std::string out(1, '"');
  // Text over 40 characters is cut to 37 plus three dots, which makes 40 again inside the quotes.
  out.append(s.size() > 40 ? s.substr(0, 37) : s);
  return out.append(s.size() > 40 ? "...\"" : "\"");
}

class TpsReader {
 public:
  LandmarkInput Read(std::string_view text) {
    const auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) Line(static_cast<int>(i + 1), TrimBlanks(lines[i]));
    Finish();
    return std::move(out_);
  }

 private:
  enum class Block { kNone, kLandmarks, kCurve };
  LandmarkInput out_;
  // Points at the specimen last added to out_.specimens; it must be set again whenever one is
  // added, as KeyLine does.
  Specimen* current_ = nullptr;
  Block block_ = Block::kNone;
  long remaining_ = 0;  // coordinate lines still due in the block; -1 unknown
  int dims_ = 2;
  int blockLine_ = 0;
  long blockCount_ = 0;
  long curvesAnnounced_ = -1;
  int curvesLine_ = 0;
  long curvesRead_ = 0;

  void Refuse(int line, std::string text) { current_->refusals.push_back({line, std::move(text)}); }

  // A block whose announced lines did not all come.
  void CloseBlock() {
    // With LM=5 and three lines read, remaining_ is 2 and the message says only 3 follow. An
    // unreadable count leaves -1 here, so it is not refused a second time.
    if (block_ != Block::kNone && remaining_ > 0) {
      const char* key = block_ == Block::kLandmarks ? (dims_ == 3 ? "LM3" : "LM") : "POINTS";
      Refuse(blockLine_, std::string(key) + "=" + std::to_string(blockCount_) + " but only " +
                             std::to_string(blockCount_ - remaining_) + " coordinate lines follow");
    }
    block_ = Block::kNone;
    remaining_ = 0;
  }

  void Finish() {
    if (!current_) return;
    CloseBlock();
    if (curvesAnnounced_ >= 0 && curvesRead_ != curvesAnnounced_)
      Refuse(curvesLine_, "CURVES=" + std::to_string(curvesAnnounced_) + " but " +
                              std::to_string(curvesRead_) + " POINTS= blocks follow");
  }

  // The count of an LM=, LM3=, CURVES= or POINTS= line, or nullopt.
  std::optional<long> Count(int line, std::string_view key, std::string_view value) {
    auto n = ParseInteger(value);
    if (n && *n >= 0 && *n <= 1000000) return n;
    Refuse(line, std::string(key) + "= needs a count, not " + Quoted(value));
    return std::nullopt;
  }

  void StartBlock(Block block, int line, std::optional<long> count) {
    block_ = block;
    blockLine_ = line;
    blockCount_ = count.value_or(0);
    // Without a usable count, -1 lets any number of coordinate lines through, so they are not
    // reported as surplus as well.
    remaining_ = count.value_or(-1);
  }

  void Line(int number, std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    std::string key;
    std::string_view value;
    if (SplitKey(line, key, value)) return KeyLine(number, key, value);
    if (!current_) {
      out_.problems.push_back({number, "not a TPS line before the first LM=: " + Quoted(line)});
      return;
    }
    if (block_ == Block::kNone || remaining_ == 0) {
      Refuse(number, "coordinate line beyond the count of its LM= or POINTS=: " + Quoted(line));
      return;
    }
    // Counted before the line is parsed: a malformed line uses up its place and is refused once,
    // not again as a missing one.
    if (remaining_ > 0) --remaining_;
    auto tokens = SplitBlanks(line);
    std::optional<double> x, y;
    bool ok = static_cast<int>(tokens.size()) == dims_;
    if (ok) {
      x = ParseReal(tokens[0]);
      y = ParseReal(tokens[1]);
      ok = x && y && (dims_ == 2 || ParseReal(tokens[2]));
    }
    if (!ok) {
      Refuse(number, std::string("not a coordinate ") + (dims_ == 3 ? "triple" : "pair") + ": " + Quoted(line));
      return;
    }
    if (dims_ == 3) return;  // read over: the specimen is refused already
    if (block_ == Block::kLandmarks) {
      current_->landmarks.push_back({*x, *y});
      current_->landmarkLines.push_back(number);
    } else {
      current_->accents.push_back({*x, *y});
    }
  }

  void KeyLine(int number, const std::string& key, std::string_view value) {
    if (key == "LM" || key == "LM3") {
      // Must run before current_ moves on, since its refusals belong to the specimen that ends
      // here.
      Finish();
      Specimen& s = out_.specimens.emplace_back();
      current_ = &s;
      s.number = static_cast<int>(out_.specimens.size());
      s.line = number;
      curvesAnnounced_ = -1;
      curvesRead_ = 0;
      dims_ = key == "LM3" ? 3 : 2;
      if (dims_ == 3) Refuse(number, "3-D landmarks (LM3=) do not make a plane shape");
      StartBlock(Block::kLandmarks, number, Count(number, key, value));
      return;
    }
    if (!current_) {
      out_.warnings.push_back({number, key + "= before the first LM= ignored"});
      return;
    }
    // Any key ends the block, even one that is otherwise ignored, so coordinate lines after it
    // count as surplus.
    CloseBlock();
    if (key == "CURVES") {
      if (curvesAnnounced_ >= 0) Refuse(number, "a second CURVES= in one specimen");
      // An unreadable count is stored as 0, not -1, so that the POINTS= blocks after it are not
      // refused for lacking a CURVES=.
      curvesAnnounced_ = Count(number, key, value).value_or(0);
      curvesLine_ = number;
    } else if (key == "POINTS") {
      if (curvesAnnounced_ < 0) Refuse(number, "POINTS= without CURVES= before it");
      ++curvesRead_;
      // Curve points are read as pairs even after LM3=. CloseBlock has already used the old value
      // to name the landmark block.
      dims_ = 2;
      StartBlock(Block::kCurve, number, Count(number, key, value));
    } else if (key == "ID") {
      current_->id = value;
    } else if (key == "IMAGE") {
      current_->image = value;
    } else if (key == "SCALE") {
      current_->hasScale = true;
      current_->scale = value;
      current_->scaleLine = number;
    }
    // Other keys (COMMENT=, VARIABLES= and the like) say nothing we keep.
  }
};

}  // namespace

LandmarkInput ReadTps(std::string_view text) { return TpsReader().Read(text); }

}  // namespace tl
