// tessaloom-print: the page layout of each family of printer commands
// against expected dumps, and a whole printer file rendered to a PDF.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tool_run.h"

namespace tl::tooltest {
namespace {

// Built on the source directory macro, so the expected dumps are found whatever directory the test
// runs in.
const std::filesystem::path kExpected = std::filesystem::path(TESSALOOM_SOURCE_DIR) / "tests/tools/print_data/expected";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Builds input that may hold zero bytes, where a plain literal would end early on its way into a
// std::string. Values above 127 keep their bit pattern in the cast, so 0xFC reaches the file as
// that byte.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

struct LayoutCase {
  const char* name;  // the expected dump is expected/NAME.txt
  std::string input;
  // Must not be null: the test dereferences it to tell a silent case from one that warns.
  const char* note;  // expected on standard error, or ""
};

std::vector<LayoutCase> LayoutCases() {
  std::string lines;
  for (int i = 1; i <= 12; ++i) lines += std::to_string(i) + "\r\n";
  std::string starModes;
  // Sends the same two columns in modes 0 to 7. The column count goes low byte first, so 2, 0
  // means two columns.
  for (int m = 0; m <= 7; ++m) starModes += Bytes({27, '*', m, 2, 0, 0xAA, 0x55}) + "\r\n";
  // A hex escape takes in every hex digit that follows, so literals are split where the next
  // character is one: without the split, the B of BIG would join \x12. Zero bytes are spliced in
  // through Bytes. Several cases go just past a limit: wrap sends 80 letters and one more,
  // page_overflow sets line feeds of 216/216 inch so that twelve lines outrun an 11 inch page, and
  // truncated_image announces five columns but supplies two.
  return {
      {"text_crlf", "Hello, world\r\nLine two \x80\xC9\r\n\r\nx\tT\r\nA\rB", ""},
      {"wrap", Repeat("A", 80) + "B", ""},
      {"condensed", "\x0fSMALL\x12" "BIG\r\n\x1b\x0fSMALL2\x12\r\n\x1b!\x04" "C\x1b!" + Bytes({0}) + "D", ""},
      {"line_spacing",
       "A\r\n\x1b" "3\x18" "B\r\nC\r\n\x1b" "2D\r\n\x1b" "0E\r\n\x1b" "A\x0c" "F\r\n\x1b" "1G\r\nH2\x1bJ\x64I", ""},
      {"form_feed", "P1\x0cP2\r\n\x0c\x0cP4\x0c", ""},
      {"page_overflow", "\x1b" "3\xd8" + lines + "\x0c\x1b" "3\xec" + Repeat("\r\n", 10) + "S\r\nT", ""},
      {"esc_k", "\x1bK\x03" + Bytes({0}) + "\x80\x41\xff" "X", ""},
      {"esc_l", "\x1bL\x02" + Bytes({0}) + "\x0f\xf0" "X", ""},
      {"esc_y", "\x1bY\x02" + Bytes({0}) + "\x0f\xf0" "X", ""},
      {"esc_z", "\x1bZ\x02" + Bytes({0}) + "\x0f\xf0" "X", ""},
      {"esc_star", starModes + Bytes({27, '*', 9, 2, 0, 1, 2}) + "Z", "ESC * with unknown mode 9"},
      {"right_margin", Repeat(" ", 79) + "\x1bK\x0a" + Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) + "W", ""},
      {"truncated_image", "AB\x1bK\x05" + Bytes({0}) + "\x01\x02", "cut short at the end (2 of 5 columns)"},
      {"truncated_header", "Q\x1b*", ""},
      {"unknown_escapes", "\x0f\x1b" "Ea\x1b-\x01" "b\x1b" "B\x05\x0a" + Bytes({0}) + "c\x1b\x7f" "d\x1b@\x07" + Bytes({0}) + "e",
       "unknown command ESC 127 skipped"},
  };
}

TEST(PrintTool, LayoutOfEachCommandFamily) {
  ScratchDir dir;
  for (const LayoutCase& c : LayoutCases()) {
    // The checks below carry on after a failure, so this trace tells which case broke.
    SCOPED_TRACE(c.name);
    WriteAll(dir / "in.prn", c.input);
    RunResult r = dir.Run("tessaloom-print", {"in.prn", "--dump"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ReadWholeFile(kExpected / (std::string(c.name) + ".txt")));
    // A warning still goes with status 0 and a full dump. A case without a note must leave
    // standard error empty, so a stray warning fails it.
    if (*c.note) {
      EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
}

// What the program sends for a printed batch table followed by a graphics
// dump of a 640 x 350 screen in mode 4 (ESC * 4, 80 dots per inch).
std::string BatchTableAndDump() {
  std::string s = "\x0f\r\nLeast Sq for listfile FROGS.LST    at 14:9 at      3/7/2024\r\n" + Repeat("=", 76) +
                  "\r\n\r\n      file#1   |     file#2    |  Av-Rel-Length  |  RMS-rel-length |    rho    |\r\n"
                  "     --------       --------     ---------------   ----------------  ----------";
  s += "\x0f\r\n          FROG1 |         FROG2            0.1234            0.2345    1.0123";
  // The form feed ends the table's page, so the bands start at the top of page 2.
  s += "\x0c";
  // Sets the line feed to 24/216 inch, the height of eight dots at 72 per inch, so each band
  // starts where the last one ends. The usual 36/216 inch would leave white gaps.
  s += "\x1b" "3\x18";
  // Each band prints eight rows, and 350 / 8 = 43.75, so the screen needs 44 bands and the picture
  // comes out 352 rows high.
  for (int band = 0; band < 44; ++band) {
    // 640 is sent as 128 and 2, since 128 + 2 * 256 = 640.
    s += Bytes({27, '*', 4, 640 % 256, 640 / 256});
    // Most columns carry one dot, which steps down a row per column and repeats every eight. The
    // 0xFC column moves right by eight per band, so bands differ from each other. The last band is
    // 0xFC throughout: its top six rows are 344 to 349, the end of the 350-row screen.
    for (int x = 0; x < 640; ++x) s += static_cast<char>(x == band * 8 || band == 43 ? 0xFC : 0x80 >> (x % 8));
    s += "\r\n";
  }
  return s;
}

TEST(PrintTool, BatchTableAndGraphicsDumpMakeAPdfWithTextAndImage) {
  ScratchDir dir;
  WriteAll(dir / "LPT1.PRN", BatchTableAndDump());
  RunResult r = dir.Run("tessaloom-print", {"LPT1.PRN", "--pdf", "out.pdf", "--dump"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // Page 2 holds the 44 bands, one band height apart from the top.
  size_t page2 = r.out.find("page 2\n");
  // The offset is passed to the image searches below, so a picture placed on page 1 would not
  // satisfy them.
  ASSERT_NE(page2, std::string::npos);
  EXPECT_EQ(r.out.find("page 3"), std::string::npos);
  EXPECT_NE(r.out.find("image x=0 y=0 dpi=80 columns=640 data=FC", page2), std::string::npos);
  // The last band is number 43, and 43 line feeds of 24 units give y=1032. Two FC bytes in a row
  // tell it from the first band, whose second column is 0x40.
  EXPECT_NE(r.out.find("image x=0 y=1032 dpi=80 columns=640 data=FCFC", page2), std::string::npos);
  // One line feed of 1/6 inch is 36 units of 1/216 inch.
  EXPECT_NE(r.out.find("text x=0 y=36 pitch=84 \"Least Sq for listfile FROGS.LST"), std::string::npos);

  const std::string pdf = (dir / "out.pdf").string();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  ASSERT_EQ(std::system(("pdftotext -layout " + Quote(pdf) + " " + Quote((dir / "out.txt").string())).c_str()), 0);
  const std::string text = ReadWholeFile(dir / "out.txt");
  EXPECT_NE(text.find("Least Sq for listfile FROGS.LST"), std::string::npos) << text;
  EXPECT_NE(text.find("Av-Rel-Length"), std::string::npos) << text;
  EXPECT_NE(text.find("FROG2"), std::string::npos) << text;

  ASSERT_EQ(std::system(("pdfimages -list " + Quote(pdf) + " > " + Quote((dir / "images.txt").string())).c_str()), 0);
  const std::string images = ReadWholeFile(dir / "images.txt");
  // One picture of the whole dump on page 2: 640 x 352 dots at 80 x 72 dpi.
  EXPECT_NE(images.find("   2     0 image     640   352"), std::string::npos) << images;

  ASSERT_EQ(std::system(("pdfinfo " + Quote(pdf) + " > " + Quote((dir / "info.txt").string())).c_str()), 0);
  const std::string info = ReadWholeFile(dir / "info.txt");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  // Letter size: 8.5 x 11 inches at 72 points to the inch.
  EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

// A report of 200 lines flows over four sheets; every word's box, as
// pdftotext measures it, lies inside the sheet's margins.
TEST(PrintTool, EveryLineOfEveryPageLiesInsideTheMargins) {
  ScratchDir dir;
  std::string report;
  // Each line makes four words, split at the blanks; the total of 200 * 4 below relies on that.
  for (int i = 1; i <= 200; ++i) report += "Line " + std::to_string(i) + " Av-Rel-Length 0.1234\r\n";
  WriteAll(dir / "LPT1.PRN", report);
  RunResult r = dir.Run("tessaloom-print", {"LPT1.PRN", "--pdf", "out.pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string boxes = (dir / "boxes.html").string();
  ASSERT_EQ(std::system(("pdftotext -bbox " + Quote((dir / "out.pdf").string()) + " " + Quote(boxes)).c_str()), 0);
  const std::string html = ReadWholeFile(boxes);
  // A quarter inch is 18 points; less the allowance of 3, boxes may start at 15.
  constexpr double kMargin = 72 / 4.0 - 3;  // a glyph's box reaches a little above its capitals
  int pages = 0, words = 0;
  // top and bottom start at values that the first word is bound to replace.
  double top = 1e9, bottom = 0, width = 0, height = 0;
  // Stepping past each '<' keeps the search moving. Closing tags match neither comparison, because
  // a slash follows their bracket.
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    if (html.compare(at, 6, "<page ") == 0) {
      ++pages;
      // Holds the size of the current page for the words that follow its tag.
      std::sscanf(html.c_str() + at, "<page width=\"%lf\" height=\"%lf\"", &width, &height);
    } else if (html.compare(at, 6, "<word ") == 0) {
      double x0, y0, x1, y1;
      // Stops the test unless all four numbers were read, as the variables would otherwise be used
      // unset.
      ASSERT_EQ(std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0, &x1, &y1), 4);
      ++words;
      top = std::min(top, y0);
      bottom = std::max(bottom, y1);
      EXPECT_GE(x0, kMargin);
      EXPECT_LE(x1, width - kMargin);
    }
  }
  // Even at 66 lines to a sheet, 11 inches at six per inch, three pages hold just 198, so the last
  // two lines need a fourth.
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(words, 200 * 4);
  EXPECT_GE(top, kMargin);
  // The extremes span the whole document while height is that of the last page, so this check
  // relies on pages of equal size.
  EXPECT_LE(bottom, height - kMargin);
}

TEST(PrintTool, EmptyPrinterFileGivesOneBlankPage) {
  ScratchDir dir;
  WriteAll(dir / "empty.prn", "");
  RunResult r = dir.Run("tessaloom-print", {"empty.prn", "--pdf", "out.pdf", "--dump"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "page 1\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "out.pdf"));
}

TEST(PrintTool, BadUsageAndMissingFiles) {
  ScratchDir dir;
  WriteAll(dir / "in.prn", "x");
  std::filesystem::create_directory(dir / "d.prn");
  // Opening a FIFO to read blocks until a writer comes, and none does here, so the tool has to
  // refuse it by its file type.
  ASSERT_EQ(mkfifo((dir / "p.prn").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no printer file named"},
      {{"in.prn"}, "--pdf OUT.pdf or --dump"},
      {{"in.prn", "--pdf"}, "--pdf needs a file name"},
      {{"in.prn", "--bogus"}, "unknown option --bogus"},
      {{"missing.prn", "--dump"}, "missing.prn: No such file or directory"},
      {{"in.prn", "--pdf", "no/such/dir/out.pdf"}, "no/such/dir/out.pdf"},
      {{"d.prn", "--dump"}, "tessaloom-print: d.prn: is a directory\n"},  // never an abort
      {{"p.prn", "--dump"}, "tessaloom-print: p.prn: not an ordinary file\n"},  // never a wait
  };
  for (const Case& c : cases) {
    RunResult r = dir.Run("tessaloom-print", c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Files(), (std::vector<std::string>{"d.prn", "in.prn", "p.prn"}));  // nothing half-written
  RunResult help = dir.Run("tessaloom-print", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tessaloom-print PRINTERFILE --pdf OUT.pdf"), std::string::npos);
  RunResult version = dir.Run("tessaloom-print", {"--version"});
  EXPECT_EQ(version.status, 0);
  // The macro must be a string literal, since it is joined to its neighbours at compile time.
  EXPECT_EQ(version.out, "tessaloom-print " TESSALOOM_VERSION "\n");
}

}  // namespace
}  // namespace tl::tooltest
