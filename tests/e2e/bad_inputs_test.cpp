// A catalogue of bad inputs, each run whole through the script display with
// its expected reaction: shape files that are not shape files or hold
// extreme values, list files that do not match their count, numbers beyond
// 16 bits, ranges and groups beyond the list and the tables, outputs that
// cannot be written (missing or read-only folders, a full disk), and end of
// input at every kind of prompt. Every reaction is a clear message and
// either a refusal that lets the run go on or the run-time error with its
// code; no sanitizer report, no temporary file left, no existing file lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/real48.h"
#include "e2e/bad_inputs.h"
#include "e2e/harness.h"
#include "shapes/point_set.h"
#include "shapes/shape_codec.h"
#include "support/numbered_name.h"

namespace tl::e2e {
namespace {
namespace fs = std::filesystem;

// ---- helpers -------------------------------------------------------------------

// A shape file image whose two count values are given as they stand.
std::string ShapeFileWithCounts(double count1, double count2) {
  std::string f = ShapeFileOf({{1, 2}, {3, 4}, {5, 6}});
  Real48Bytes a = EncodeReal48(count1), b = EncodeReal48(count2);
  f.replace(240 * 6, 6, reinterpret_cast<const char*>(a.data()), 6);
  f.replace(241 * 6, 6, reinterpret_cast<const char*>(b.data()), 6);
  return f;
}

// ---- shape files --------------------------------------------------------------

struct BadShapeFile {
  const char* label;
  std::string bytes;
  const char* reason;  // as the refusal names it
};

TEST(BadInputs, FilesThatAreNotShapeFilesAreRefusedAndChangeNothing) {
  const std::string good = ShapeFileOf({{1, 2}, {3, 4}, {5, 6}});
  const std::vector<BadShapeFile> cases = {
      {"empty", "", "(0 bytes)"},
      {"truncated", good.substr(0, 1000), "(1000 bytes)"},
      {"one byte short", good.substr(0, 1535), "(1535 bytes)"},
      {"one byte over", good + '\0', "(1537 bytes)"},
      {"oversized", std::string(100 * 1024, '\x81'), "(too large)"},
      {"count above 60", ShapeFileWithCounts(61, 0), "(point count out of range)"},
      {"count rounding to 61", ShapeFileWithCounts(60.5, 0), "(point count out of range)"},
      {"negative accent count", ShapeFileWithCounts(3, -1), "(point count out of range)"},
      {"negative 16-bit count", ShapeFileWithCounts(-32768, 0), "(point count out of range)"},
      {"huge count", ShapeFileWithCounts(1e30, 0), "(point count out of range)"},
  };
  for (const BadShapeFile& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    box.WriteFile("good", good);
    box.WriteFile("bad", c.bytes);
    // X and Y refuse the file; the menu still shows the three points of good.
    RunResult r = box.Run(kLead + "X\ngood\nX\nbad\nY\nbad\nM\nZ\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Count(r.out, std::string("bad: not a shape file ") + c.reason + "\n"), 2u) << r.out;
    EXPECT_NE(r.out.find("N=  3  E'=  0"), std::string::npos) << r.out;
    EXPECT_EQ(box.ReadFile("bad"), c.bytes);
    ExpectClean(r, box);
  }
}

TEST(BadInputs, MissingShapeFileAndFolderEndTheRunWithTheirCodes) {
  struct Case { const char* name; int code; };
  for (Case c : {Case{"nofile", 2}, Case{"nodir/nofile", 3}}) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    RunResult r = box.Run(kLead + "X\n" + c.name + "\nZ\n");
    ExpectRunError(r, c.code);
    ExpectClean(r, box);
  }
}

// The largest and the smallest Real48 magnitudes, and the extremes of a
// double that a Real48 cannot hold, which the file does not carry: the
// values come back exactly, are shown, fitted, reported and plotted.
TEST(BadInputs, HugeAndTinyValuesAreShownFittedAndStoredUnchanged) {
  const double largest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  const double smallest = std::ldexp(1.0, -128);
  const std::string shape = ShapeFileOf(
      {{largest, -largest}, {smallest, -smallest}, {1e-30, 1e30}, {-largest, largest}},
      {{largest, smallest}});
  // Shape-2 the same points in another order, so the fits have work to do.
  const std::string shape2 = ShapeFileOf(
      {{-largest, largest}, {largest, -largest}, {smallest, -smallest}, {1e-30, 1e30}},
      {{smallest, largest}});
  Sandbox box;
  box.WriteFile("big", shape);
  box.WriteFile("big2", shape2);
  // Main: restore both, show them in the editor, store them again; stats:
  // both fits, the full report, the plots, then back to the main menu.
  RunResult r = box.Run(kLead + "X\nbig\nY\nbig2\nm\n61\nn\n61\nV\nW\nS\n"
                        "L\nJ\nA\nV\nR\nJ\nA\na\nt\nZ\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(box.ReadFile("big"), shape);
  for (const char* bad : {"nan", "inf", "NaN", "INF"})
    EXPECT_EQ(r.out.find(bad), std::string::npos) << bad << "\n" << r.out;
  ExpectClean(r, box);
}

// ---- typed numbers ---------------------------------------------------------------

struct TypedNumber {
  const char* label;
  std::string script;    // after leaving the stats menu, for main commands
  int status;            // 106 a bad number, 100 the script ran out after a refusal, 0 the run went on
  const char* message;   // the refusal shown, if any
};

TEST(BadInputs, NumbersBeyondSixteenBitsAndMalformedNumbers) {
  const std::vector<TypedNumber> cases = {
      {"count above 32767", kLead + "A\ns\nK\n70000\n", 106, nullptr},
      {"count below -32768", kLead + "A\ns\nK\n-32769\n", 106, nullptr},
      {"count 32767", kLead + "A\ns\nK\n32767\n", 100, "n must lie between 0 and 60"},
      {"count -1", kLead + "A\ns\nK\n-1\n2\n1 1\n2 2\nZ\n", 0, "n must lie between 0 and 60"},
      {"count with letters", kLead + "A\ns\nK\n3x\n", 106, nullptr},
      {"editor index above 16 bits", kLead + "m\n65536\n", 106, nullptr},
      {"coordinate beyond a Real48", kLead + "A\ns\nK\n1\n1.8e38 0\n", 106, nullptr},
      {"coordinate beyond a double", kLead + "A\ns\nK\n1\n1e999 0\n", 106, nullptr},
      {"coordinate malformed", kLead + "A\ns\nK\n1\n12abc 0\n", 106, nullptr},
      {"view ratio malformed", kLead + "R\n--1\n", 106, nullptr},
      {"print type above 16 bits", kLead + "G\n99999\n", 106, nullptr},
      {"print type out of range", kLead + "G\n7\n-5\n2\nZ\n", 0, "New DefaultGraf=  2"},
      {"range type above 16 bits", "N\nL\n65536\n", 106, nullptr},
      {"range type negative", "N\nL\n-1\n", 100, nullptr},
      {"group count above 16 bits", "g\nL\n1\n1 3\n70000\n", 106, nullptr},
  };
  for (const TypedNumber& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run(c.script);
    if (c.status == 0) {
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      ExpectRunError(r, c.status);
    }
    if (c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    ExpectClean(r, box);
  }
}

TEST(BadInputs, RangeTypeOutOfRangeIsAskedAgain) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  RunResult r = box.Run("N\nL\n-1\n5\n32767\n1\n1 3\nZ\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, "Range types <0:same_grps|"), 4u) << r.out;
  ExpectClean(r, box);
}

// The number-entry line: a number above 65535 is refused and rubbed out,
// a sixth digit is dropped, and numbers beyond the list are refused with
// the rule; the entry then goes on.
TEST(BadInputs, RangeNumbersBeyondSixteenBitsOrTheListAreRefused) {
  struct Case { const char* label; std::string keys; };
  for (const Case& c : {Case{"above 65535", "99999 1 3\n"},
                        Case{"six digits", "123456 1\n1 3\n"},
                        Case{"beyond the list", "1 4\n0 3\n1 3\n"}}) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run("N\nL\n1\n" + c.keys + "Z\nZ\n");
    EXPECT_EQ(r.status, 0) << r.out;
    if (std::string(c.label) != "above 65535") {
      EXPECT_NE(r.out.find("Give list numbers from 1 to 3."), std::string::npos) << r.out;
    }
    ExpectClean(r, box);
  }
}

TEST(BadInputs, GroupsBeyondTheTablesAreRefused) {
  {
    // Group dialog: 0 and 16 groups are read again without a new prompt; a
    // group range beyond range-2 is refused and asked again.
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run("g\nL\n1\n1 3\n0\n16\n1\n1 9\n1 3\nt\nZ\nZ\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Count(r.out, "How many groups <1 to 13/{15 discrim grps}>: "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "A group lies within range-2, 1 to 3."), 1u) << r.out;
    ExpectClean(r, box);
  }
  {
    // Discrimination: at most 15 groups.
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run("e\nL\n1 16\n");
    ExpectRunError(r, 100);
    EXPECT_NE(r.out.find("Give the groups as 1 and the last, at most 15."), std::string::npos) << r.out;
    ExpectClean(r, box);
  }
}

// ---- list files --------------------------------------------------------------------

TEST(BadInputs, ListFilesThatDoNotMatchTheirCount) {
  struct Case {
    const char* label;
    std::string list;
    std::string ranges;   // what is typed after the list name
    int status;
    const char* message;
  };
  std::string many = "700\n";
  for (int i = 1; i <= 700; ++i) many += test::Numbered("N", i) + "\n";
  const std::vector<Case> cases = {
      {"more than 600 names", many, "1\n1 601\n1 600\n", 0,
       "The list names 700 files; only the first 600 are read."},
      {"count larger than its lines", "10\nA\nB\n", "1\n1 3\n1 2\n", 0,
       "The list names 10 files but holds 2; the 2 are read."},
      {"count of zero", "0\nA\n", "", 0, "The list L.LST names no files: nothing to run."},
      {"negative count", "-4\nA\n", "", 0, "The list L.LST names no files: nothing to run."},
      {"empty file", "", "", 0, "The list L.LST names no files: nothing to run."},
      {"blank lines as names", "3\n\nB\n\n", "1\n1 3\n", 0, nullptr},
      {"names with control characters", "3\nA\x01\x07\nB\x1b[31m\nC\x7f\x08\n", "1\n1 3\n", 0, nullptr},
      {"lone CR line ends", "3\rA\rB\rC\r", "", 0, "The list names 3 files but holds 0; the 0 are read."},
      {"malformed count", "three\nA\n", "", 106, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    box.WriteFile("L.LST", c.list);
    RunResult r = box.Run("N\nL\n" + c.ranges + "Z\nZ\n");
    if (c.status == 0) {
      EXPECT_EQ(r.status, 0) << r.out;
    } else {
      ExpectRunError(r, c.status);
    }
    if (c.message) {
      EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a raw escape reached the output";
    EXPECT_EQ(box.ReadFile("L.LST"), c.list);
    ExpectClean(r, box);
  }
}

TEST(BadInputs, MissingListEndsTheRunWithCode2) {
  Sandbox box;
  RunResult r = box.Run("N\nNOLIST\n");
  ExpectRunError(r, 2);
  ExpectClean(r, box);
}

// A batch over a list whose names are blank or name no file: a blank name
// is passed over with a message and the run goes on; a missing file ends
// the run with its code, and the text output begun is not left behind.
TEST(BadInputs, BatchOverNamesThatAreNoFiles) {
  {
    Sandbox box;
    WriteThreeShapesAndList(box);
    box.WriteFile("L.LST", "2\n\nA\n");
    RunResult r = box.Run("b\nL\n1\n1 2\nout\nZ\nZ\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("List number 1 names no file: it cannot be read."), std::string::npos) << r.out;
    EXPECT_TRUE(box.Exists("out.txt"));
    ExpectClean(r, box);
  }
  {
    Sandbox box;
    WriteThreeShapesAndList(box);
    box.WriteFile("L.LST", "2\nA\nMISSING\n");
    RunResult r = box.Run("b\nL\n1\n1 2\nout\nZ\nZ\n");
    ExpectRunError(r, 2);
    EXPECT_FALSE(box.Exists("out.txt"));
    ExpectClean(r, box);
  }
}

// ---- outputs that cannot be written -------------------------------------------------

TEST(BadInputs, ShapeStoredWhereItCannotBe) {
  struct Case { const char* label; const char* name; int code; };
  for (Case c : {Case{"missing folder", "nodir/s", 3}, Case{"a folder of that name", "sub", 5},
                 Case{"a file as folder", "plain/s", 3}}) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    box.WriteFile("sub/keep", "kept");
    box.WriteFile("plain", "plain file");
    RunResult r = box.Run(kLead + "A\n" + c.name + "\nK\n2\n1 2\n3 4\nV\nZ\n");
    ExpectRunError(r, c.code);
    EXPECT_EQ(box.ReadFile("sub/keep"), "kept");
    EXPECT_EQ(box.ReadFile("plain"), "plain file");
    ExpectClean(r, box);
  }
}

TEST(BadInputs, OutputsIntoAReadOnlyFolderAreRefusedAndKeepWhatIsThere) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  {
    // The folder's file is written before the folder turns read-only.
    SmallDisk disk(box, "ro");
    REQUIRE_MOUNTED(disk);
    box.WriteFile("ro/s", "old contents");
    ASSERT_EQ(::mount(nullptr, (box.Dir() / "ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    struct Case { const char* label; std::string script; std::vector<std::string> args; };
    const std::vector<Case> cases = {
        {"shape file", kLead + "A\nro/s\nK\n2\n1 2\n3 4\nV\nZ\n", {}},
        {"text output", "b\nL\n1\n1 3\nro/out\n", {}},
        {"printer file", "Z\nZ\n", {"--printer=ro/LPT1.PRN"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      RunResult r = box.Run(c.script, c.args);
      ExpectRunError(r, 5);
      EXPECT_EQ(box.ReadFile("ro/s"), "old contents");
      EXPECT_FALSE(box.Exists("ro/out.txt"));
      ExpectClean(r, box);
    }
  }
}

TEST(BadInputs, PrinterFileThatCannotBeOpened) {
  struct Case { const char* label; const char* path; int code; };
  for (Case c : {Case{"missing folder", "--printer=nodir/LPT1.PRN", 3},
                 Case{"a folder", "--printer=sub", 5}}) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    box.WriteFile("sub/keep", "kept");
    RunResult r = box.Run("Z\nZ\n", {c.path});
    ExpectRunError(r, c.code);
    EXPECT_EQ(box.ReadFile("sub/keep"), "kept");
    ExpectClean(r, box);
  }
}

TEST(BadInputs, TextOutputIntoAMissingFolder) {
  Sandbox box;
  WriteThreeShapesAndList(box);
  RunResult r = box.Run("b\nL\n1\n1 3\nnodir/out\n");
  ExpectRunError(r, 3);
  ExpectClean(r, box);
}

// ---- a disk that fills -------------------------------------------------------------

TEST(BadInputs, ShapeFileOnAFullDiskKeepsTheOldFile) {
  Sandbox box;
  SmallDisk disk(box, "disk");
  REQUIRE_MOUNTED(disk);
  const std::string old = ShapeFileOf({{7, 7}, {8, 8}});
  box.WriteFile("disk/s", old);
  disk.Fill(512);  // less room than a shape file needs
  RunResult r = box.Run(kLead + "A\ndisk/s\nK\n3\n1 2\n3 4\n5 6\nV\nZ\n");
  ExpectRunError(r, 101);
  EXPECT_EQ(box.ReadFile("disk/s"), old);
  ExpectClean(r, box);
}

TEST(BadInputs, TextOutputOnAFullDiskLeavesNoFile) {
  // A list of 60 names (shape A again and again): the matrix of c is some
  // 40 KiB, more than the disk has left after one page; with no room at
  // all even the first bytes fail.
  std::string list = "60\n";
  for (int i = 0; i < 60; ++i) list += "A\n";
  for (size_t leave : {size_t{0}, size_t{4096}}) {
    SCOPED_TRACE(leave);
    Sandbox box;
    WriteThreeShapesAndList(box);
    box.WriteFile("L.LST", list);
    SmallDisk disk(box, "disk");
    REQUIRE_MOUNTED(disk);
    box.WriteFile("disk/out.txt", "old table");
    disk.Fill(leave);
    RunResult r = box.Run("c\nL\n1\n1 60\ndisk/out\nZ\nZ\n");
    ExpectRunError(r, 101);
    EXPECT_EQ(box.ReadFile("disk/out.txt"), "old table");
    ExpectClean(r, box);
  }
}

TEST(BadInputs, AverageFilesOnAFullDiskKeepTheOldFiles) {
  Sandbox box;
  SmallDisk disk(box, "disk");
  REQUIRE_MOUNTED(disk);
  WriteThreeShapesAndList(box, "disk/");
  box.WriteFile("disk/A.avg", "old average");
  disk.Fill(512);
  RunResult r = box.Run("G\nL\n1\n1 3\n1\n1 3\nt\nZ\nZ\n");
  ExpectRunError(r, 101);
  EXPECT_EQ(box.ReadFile("disk/A.avg"), "old average");
  EXPECT_FALSE(box.Exists("disk/A.cov"));
  ExpectClean(r, box);
}

TEST(BadInputs, PrinterOnAFullDiskIsOutOfPaper) {
  Sandbox box;
  SmallDisk disk(box, "disk");
  REQUIRE_MOUNTED(disk);
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}));
  box.WriteFile("s2", ShapeFileOf({{0, 0}, {10, 1}, {0, 10}}));
  disk.Fill(0);
  // The full residual listing goes to the printer.
  RunResult r = box.Run(kLead + "X\ns1\nY\ns2\nS\nL\nJ\nZ\nZ\n", {"--printer=disk/LPT1.PRN"});
  ExpectRunError(r, 159);
  ExpectClean(r, box);
}

// ---- end of input at every kind of prompt ------------------------------------------

TEST(BadInputs, EndOfInputAtEveryPromptEndsTheRunWithCode100) {
  struct Case {
    const char* label;
    std::string script;
    const char* prompt;  // the last prompt shown before the input ran out
  };
  const std::vector<Case> cases = {
      {"stats key", "", "STATS OPTION: "},
      {"main loop", kLead, "MAIN OPTION: "},
      {"file-name prompt", kLead + "A\n", "Enter drive#:filename: "},
      {"shape input source", kLead + "A\ns\n", "<T/K/exit>: "},
      {"shape input count", kLead + "A\ns\nK\n", "# of coordinates, n= "},
      {"shape input points", kLead + "A\ns\nK\n2\n1 2\n3\n", "2: "},
      {"point editor index", kLead + "m\n", "index of pair to change ( >60 exits ):"},
      {"point editor pair", kLead + "m\n1\n", "new X-Y pair: "},
      {"restore file name", kLead + "X\n", "Enter drive#:filename: "},
      {"search image", kLead + "F\n", "Enter drive#:filename: "},
      {"view ratio", kLead + "R\n", "New aspect ratio: "},
      {"view magnification", kLead + "R\n1\n", "New magnification: "},
      {"view rotation", kLead + "R\n1\n2\n", "New rotation:"},
      {"print type", kLead + "G\n", "Graphics-Print type (Epson|IBM <-1 to -4>, Epson <1-6>):"},
      {"stats calibration", "K\n", "new multiplier for shape-"},
      {"list name", "N\n", "What is the name of the list (do not include .LST)?"},
      {"range type", "N\nL\n", "Range types <0:same_grps| 1, 2:series | 3:2-models | 4:multi-series>: "},
      {"range numbers", "N\nL\n1\n", "range-1 <begin end list#> OR <fnam1# & fnam1b#>: "},
      {"range number half typed", "N\nL\n2\n1 2\n3", "range-2 begin & end-ID#: "},
      {"group count", "g\nL\n1\n1 3\n", "How many groups <1 to 13/{15 discrim grps}>: "},
      {"group range", "g\nL\n1\n1 3\n1\n", "range-1 of 1.  Begin & end # { >1 & <3}: "},
      {"text-file name", "b\nL\n1\n1 3\n", "What is the name of the textfile(do not include .txt)?"},
      {"svd file name", "s\nL\n0\n1 3\n", "Please enter entire filename including the suffix!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox box;
    WriteThreeShapesAndList(box);
    RunResult r = box.Run(c.script);
    ExpectRunError(r, 100);
    if (c.prompt) {
      EXPECT_NE(r.out.find(c.prompt), std::string::npos) << r.out;
    }
    EXPECT_FALSE(box.Exists("out.txt"));
    ExpectClean(r, box);
  }
}

}  // namespace
}  // namespace tl::e2e
