#include "batch/dialogs/list_files.h"

#include <algorithm>
#include <cctype>

#include "base/cp437.h"
#include "base/format.h"
#include "batch/batch_output.h"
#include "batch/discriminant.h"
#include "graphics/display_setup.h"
#include "graphics/signals.h"
#include "platform/console/console.h"
#include "platform/files/errors.h"
#include "platform/files/files.h"
#include "platform/console/keys.h"
#include "shapes/file_prompts.h"
#include "shapes/shape_codec.h"
#include "workspace/command.h"
#include "workspace/exit_handler.h"
#include "workspace/workspace.h"

namespace tl {

// ---- the list file and its display -----------------------------------------

namespace {

constexpr size_t kListFileLimit = 1 << 22;  // far beyond 600 lines of names
constexpr int kPageEntries = 184;           // 23 rows of 8

void PromptWindow(Console& con) { con.Window(1, 24, 80, 25); }

int HundredsColour(int i) {
  if (i < 100) return 1;
  if (i < 200) return 4;
  if (i < 300) return 3;
  if (i < 400) return 5;
  if (i < 500) return 2;
  return 6;
}

std::string FirstFourUpper(std::string_view name) {
  std::string s(name.substr(0, std::min<size_t>(4, name.size())));
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.resize(4, ' ');
  return s;
}

void Beep(Console& con) {
  con.Sound(880);
  con.Delay(120);
  con.NoSound();
}

// Shows the list page and returns what the file held.
ListFileContents ShowListPage(Workspace& ws, int step) {
  Console& con = ws.pc.console;
  ListState& ls = ws.list;
  if (step <= 0 && ls.listTop >= 8 * -step) ls.listTop -= 8 * -step;
  con.Window(1, 1, 80, 24);
  con.ClrScr();
  ListFileContents contents = ReadListFile(ws);
  if (step > 0) ls.listTop += 8 * step;

  const int last = std::min(ls.listTop + kPageEntries, ls.listLength);
  std::string previous = "    ";
  std::string cell;
  for (int i = ls.listTop + 1; i <= last; ++i) {
    cell = Int(i, 3).substr(1);  // last two of the 3-digit form (Int pads to 3)
    con.HighVideo();
    con.TextBackground(HundredsColour(i));
    con.Write(cell);
    con.TextBackground(0);
    std::string base = StripDirectory(ws.batch.fnam[i]);
    std::string four = FirstFourUpper(base);
    if (four != previous) con.HighVideo();
    else con.LowVideo();
    previous = four;
    con.Write(RightAlign(base, 8));
  }
  con.TextBackground(0);
  con.LowVideo();
  if (ls.listTop + kPageEntries >= ls.listLength) ls.listTop = 0;
  // The printed table is typed as B and run as j.
  if (CommandOf(ws.command.CommandKey) == Command::kTable) ws.command.CommandKey = KeyOf(Command::kTable);
  PromptWindow(con);
  return contents;
}

// The first shape-1 file of a run, whose landmark count heads a b output.
std::string FirstShape1Name(const Workspace& ws) {
  const BatchCursor& c = ws.cursor;
  if (c.range1.first > c.range1.last) return {};
  int i = c.range1.first;
  if (c.rangeType == 4) {
    if (i > kMaxGroups) return {};
    i = ws.groups.groupRange[i].ref;
  }
  if (i < 1 || i > ws.list.listLength) return {};
  return ws.batch.fnam[i];
}

// The landmark count of a shape file, read ahead of the run.
int LandmarkCountOf(const std::string& name, int fallback) {
  if (name.empty()) return fallback;
  bool notOrdinary = false;
  std::vector<uint8_t> bytes = ReadFileBytes(DiskName(name), kShapeFileSize + 1, TL_HERE, nullptr, &notOrdinary);
  ShapeFileContents contents;
  if (notOrdinary || DecodeShapeFile(bytes, contents) != ShapeFileProblem::kNone) return fallback;
  return contents.count1;
}

}  // namespace

ListFileContents ReadListFile(Workspace& ws) {
  bool notOrdinary = false;
  std::vector<uint8_t> bytes =
      ReadFileBytes(DiskName(ws.list.listName), kListFileLimit + 1, TL_HERE, nullptr, &notOrdinary);
  ListFileContents contents;
  if (notOrdinary) {
    contents.refusal = ws.list.listName + ": not a list file (not an ordinary file)";
  } else if (bytes.size() > kListFileLimit) {  // never cut short: refused whole
    contents.refusal = ws.list.listName + ": not read, larger than " +
                       std::to_string(kListFileLimit) + " bytes";
  } else {
    contents = DecodeListFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  if (contents.countMalformed) TL_FAIL(kBadNumber);
  const int n = static_cast<int>(contents.names.size());
  for (int i = 1; i <= n; ++i) ws.batch.fnam[i] = contents.names[i - 1];
  for (int i = n + 1; i <= kMaxPoints; ++i) ws.batch.fnam[i].clear();
  ws.list.listLength = n;
  return contents;
}

void ShowList(Workspace& ws, int step) { ShowListPage(ws, step); }

void ReadNumbers(Workspace& ws, std::array<uint16_t, 3>& buffer) {
  Console& con = ws.pc.console;
  ListState& ls = ws.list;
  NumberEntry entry;
  entry.wanted = std::clamp<int>(buffer[0], 1, 3);
  ls.numbersEntered = 0;
  ls.enteredNumbers.clear();
  while (!entry.Done()) {
    con.GotoXY(1, 2);
    con.ClrEol();
    con.Write(ls.numberPrompt);
    con.Write(entry.enteredNumbers);
    con.Write(entry.digits);
    int code = con.ReadKey();
    if (code != 0) {
      switch (entry.PlainKey(code)) {
        case NumberEntry::Result::kEcho: con.Write(static_cast<char>(code)); break;
        case NumberEntry::Result::kRefused: Beep(con); break;
        case NumberEntry::Result::kIgnored: break;
      }
    } else {
      switch (con.ReadKey()) {
        case key::kF1: ShowListHelp(ws); break;
        case key::kLeft: entry.RubOut(); break;
        case key::kHome: ls.listTop = 0; ShowList(ws, 0); break;
        case key::kUp: ShowList(ws, -1); break;
        case key::kPgUp: ShowList(ws, -8); break;
        case key::kEnd:
          ls.listTop = std::max(0, (ls.listLength / 8) * 8 - kPageEntries);
          ShowList(ws, 0);
          break;
        case key::kDown: ShowList(ws, 1); break;
        case key::kPgDn: ShowList(ws, 8); break;
        case key::kCtrlPgDn: ShowList(ws, 16); break;
        default: break;
      }
    }
    ls.enteredNumbers = entry.enteredNumbers;
    ls.numbersEntered = static_cast<uint16_t>(entry.entered);
  }
  for (int k = 0; k < entry.wanted; ++k) buffer[k] = entry.numbers[k];
  ls.numberBuffer = buffer;
}

void ShowListHelp(Workspace& ws) {
  // Every line is 52 characters, so none wraps in the 53-column window.
  static const char* const kLines[] = {
      "╔══════════════════════════════════════════════════╗",
      "║ LIST DISPLAY CONTROL:   [CHR] = cntrl-CHR        ║",
      "║  up-dn_arrows: list up,down 1 line   ╔═══════════╣",
      "║  PgUp, (PgDn): list up (down) 8 lines║ Color Code║",
      "║  Home, (End) : Top (bottom) of list  ║           ║",
      "║                                      ║           ║",
      "║ DATA INPUT CONTROL:                  ║           ║",
      "║ space or return: number separation   ║           ║",
      "║   0, 1, 2,...,9: numerical input     ║           ║",
      "║      left-arrow: rub out number line ║           ║",
      "╚══════════════════════════════════════╩═══════════╝",
  };
  static const struct {
    const char* text;
    int colour;
  } kLegend[] = {{"   1- 99 ", 1}, {" 100-199 ", 4}, {" 200-299 ", 3},
                 {" 300-399 ", 5}, {" 400-499 ", 2}, {" 500-600 ", 6}};
  Console& con = ws.pc.console;
  con.Window(21, 1, 73, 11);
  con.TextBackground(0);
  con.ClrScr();
  for (size_t k = 0; k < std::size(kLines); ++k) {
    std::string line = Utf8ToCp437(kLines[k]);
    if (k + 1 < std::size(kLines)) con.WriteLine(line);
    else con.Write(line);
  }
  con.Window(62, 5, 75, 10);
  con.HighVideo();
  for (size_t k = 0; k < std::size(kLegend); ++k) {
    con.TextBackground(kLegend[k].colour);
    if (k + 1 < std::size(kLegend)) con.WriteLine(kLegend[k].text);
    else con.Write(kLegend[k].text);
  }
  con.TextBackground(0);
  con.LowVideo();
  PromptWindow(con);
}

void OpenTextOutput(Workspace& ws, std::string_view ext) {
  Console& con = ws.pc.console;
  InstallExitHandler(ws);
  con.Write("What is the name of the textfile(do not include ");
  con.Write(ext);
  con.Write(")?");
  RisingChirp(ws);
  std::string answer = con.ReadLine(30);
  ws.list.textOutName = TextOutputName(answer, ext);
  con.WriteLine(RightAlign(ws.list.textOutName, 20));
  // An empty or blank answer names no file (not a hidden ".txt").
  if (answer.find_first_not_of(" \t") == std::string::npos) TL_FAIL(kPathNotFound);
  ws.textOutput.Create(DiskName(ws.list.textOutName), TL_HERE);
}

// ---- the range dialog --------------------------------------------------------

namespace {

// Reads two numbers on the entry line until `accept` takes them; a refusal
// is said on the line above the entry line.
template <typename Accept>
std::array<uint16_t, 3> ReadRange(Workspace& ws, const std::string& prompt, Accept accept) {
  Console& con = ws.pc.console;
  for (;;) {
    ws.list.numberPrompt = prompt.substr(0, 80);
    std::array<uint16_t, 3> buf{2, 0, 0};
    ReadNumbers(ws, buf);
    std::string refusal = accept(buf[0], buf[1]);
    if (refusal.empty()) return buf;
    con.GotoXY(1, 1);
    con.ClrEol();
    con.Write(refusal);
  }
}

}  // namespace

namespace {

// The list: its name asked for, its first page shown. False when it names
// no files.
bool ChooseList(Workspace& ws) {
  Console& con = ws.pc.console;
  ListState& ls = ws.list;
  ls.enteredNumbers.clear();
  ls.listTop = 0;
  ws.cursor.pairCount = 0;  // a new list and ranges: no pairs until a run
  RestoreCrtMode(ws);  // the text screen, also when a plot was shown
  con.TextMode();
  con.Window(1, 1, 80, 23);
  ListFiles(ws.pc.console, "*.lst");
  con.Write("What is the name of the list (do not include .LST)?");
  RisingChirp(ws);
  std::string answer = con.ReadLine(30);
  if (!answer.empty()) ls.listName = answer + ".LST";
  ListFileContents contents = ShowListPage(ws, 0);
  if (std::string notice = ListFileNotice(contents); !notice.empty()) con.WriteLine(notice);
  // A name wider than the list display's 8 columns runs into its neighbours
  // there and shifts the reports' columns: said once, as the list is read.
  for (int i = 1; i <= ls.listLength; ++i) {
    if (const std::string base = StripDirectory(ws.batch.fnam[i]); base.size() > 8) {
      con.Notice(ls.listName + " has names of more than 8 characters (" + base + "): its columns run together");
      break;
    }
  }
  if (ls.listLength > 0) return true;
  con.WriteLine("The list " + ls.listName + " names no files: nothing to run.");
  return false;
}

// The range type (a discrimination is always 4); 0 keeps the groups, any
// other sets how many numbers a range takes.
int ChooseRangeType(Workspace& ws, bool discrim) {
  Console& con = ws.pc.console;
  BatchCursor& cur = ws.cursor;
  int type = 4;
  if (!discrim) {
    for (;;) {
      con.Write("Range types <0:same_grps| 1, 2:series | 3:2-models | 4:multi-series>: ");
      type = con.ReadIntegerLine();
      if (static_cast<uint16_t>(type) <= 4) break;
    }
  }
  if (type >= 1) {
    cur.rangeType = static_cast<uint16_t>(type);
    cur.numbersWanted = type == 4 ? 3 : 2;
  } else {
    ws.groups.groupsDefined = 0;
  }
  return type;
}

std::string ListRule(int listLength) {
  return "Give list numbers from 1 to " + std::to_string(listLength) + ".";
}

bool InList(int listLength, int a, int b) {
  return a >= 1 && b >= 1 && a <= listLength && b <= listLength;
}

// Range-1: list numbers, or group numbers in range type 4 (for a range
// type 0 also list numbers, since range-2 is range-1 then).
void ChooseRange1(Workspace& ws, int type, bool discrim) {
  BatchCursor& cur = ws.cursor;
  const int listLength = ws.list.listLength;
  const bool groupNumbers = cur.rangeType == 4;
  std::array<uint16_t, 3> r1 = ReadRange(
      ws,
      discrim ? "Enter <1 end#> group to be used {end# = 1-13}: "
              : "range-1 <begin end list#> OR <fnam1# & fnam1b#>: ",
      [&](int a, int b) -> std::string {
        // The discriminant scores and classifies groups 1..groupCount.
        if (discrim && !DiscriminationRange1Valid(Range{static_cast<uint16_t>(a), static_cast<uint16_t>(b)}))
          return "Give the groups as 1 and the last, at most 15.";
        if (groupNumbers && (a < 1 || b < 1 || a > kMaxGroups || b > kMaxGroups))
          return "Give group numbers from 1 to 15.";
        if ((!groupNumbers || type == 0) && !InList(listLength, a, b)) return ListRule(listLength);
        return {};
      });
  cur.range1 = {r1[0], r1[1]};
  if (discrim) ws.groups.groupCount = static_cast<uint16_t>(r1[1] - r1[0] + 1);
  ws.pc.console.WriteLine();
  ws.list.enteredNumbers.clear();
}

// Range-2: range-1 itself for range types 0 and 1.
void ChooseRange2(Workspace& ws, int type, bool discrim) {
  BatchCursor& cur = ws.cursor;
  if (type <= 1) {
    cur.range2 = cur.range1;
    return;
  }
  const int listLength = ws.list.listLength;
  std::array<uint16_t, 3> r2 = ReadRange(
      ws, discrim ? "range of files to be descriminated <begin end-ID#>: " : "range-2 begin & end-ID#: ",
      [&](int a, int b) -> std::string { return InList(listLength, a, b) ? std::string() : ListRule(listLength); });
  cur.range2 = {r2[0], r2[1]};
  ws.pc.console.WriteLine();
}

// The batch text output of the commands that have one, with its header
// lines: the pair lines of b begin with their length.
void OpenRunTextOutput(Workspace& ws) {
  const Command cmd = CommandOf(ws.command.CommandKey);
  if (!TraitsOf(cmd).writesText) return;
  const BatchCursor& cur = ws.cursor;
  OpenTextOutput(ws, ".txt");
  long files = static_cast<long>(cur.range2.last) - cur.range2.first + 1;
  if (cmd == Command::kPairText) {
    int n = LandmarkCountOf(FirstShape1Name(ws), ws.shapes.N);
    ws.textOutput.Write(TextHeaderLine(2L * n + 1), TL_HERE);
  }
  ws.textOutput.Write(TextHeaderLine(files), TL_HERE);
}

}  // namespace

std::optional<int> ChooseListAndRanges(Workspace& ws) {
  const bool discrim = CommandOf(ws.command.CommandKey) == Command::kDiscriminant;
  if (!ChooseList(ws)) return std::nullopt;
  const int type = ChooseRangeType(ws, discrim);
  ChooseRange1(ws, type, discrim);
  ChooseRange2(ws, type, discrim);
  OpenRunTextOutput(ws);
  return type;
}

}  // namespace tl
