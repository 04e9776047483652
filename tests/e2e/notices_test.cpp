// What the program tells its user beside the screen, in script mode: the
// notices on standard error (which file a key stored, which file a failure
// was about), and file names in any language (UTF-8 on the disk, code page
// 437 inside).
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.h"

namespace tl::e2e {
namespace {

using namespace std::string_literals;

const std::string kShape = ShapeFileOf({{0, 0}, {10, 0}, {0, 10}, {10, 10}});

TEST(Notices, AFailedRestoreNamesTheFileOnStandardErrorOnly) {
  Sandbox box;
  RunResult r = box.RunMain("X\nGORF1\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "GORF1: no such file\n");
  // Standard output is the report as ever, and nothing more.
  const std::string tail = "Enter drive#:filename: GORF1\nRuntime error 2 at ";
  ASSERT_NE(r.out.find(tail), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("GORF1", r.out.find(tail) + 25), std::string::npos) << r.out;
  EXPECT_EQ(r.out.back(), '\n');

  // A folder that does not exist is named as such.
  r = box.RunMain("X\nnowhere/GORF1\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "nowhere/GORF1: no such folder\n");
}

TEST(Notices, APrinterThatCannotBeOpenedIsNamedWithItsReason) {
  Sandbox box;
  RunResult r = box.Run("Z\nZ\n", {"--printer=missing/LPT1.PRN"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "missing/LPT1.PRN: no such folder\n");
  EXPECT_EQ(r.out.rfind("Runtime error 3 at ", 0), 0u) << r.out;
}

TEST(Notices, EveryStoreNamesItsFileAlsoUnderAPlot) {
  Sandbox box;
  box.WriteFile("OV01", kShape);
  box.WriteFile("LA01", kShape);
  // V and W in the main menu; then, with a plot shown, Alt-1 (a rotation
  // stores shape-1) and F6 (shape-2 stored as fitted).
  RunResult r = box.RunMain("X\nOV01\nY\nLA01\nV\nW\nS\nL\nA\n\0\x78\0\x40t\nZ\nZ\n"s);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "OV01 stored\nLA01 stored\nOV01 stored\nLA01 stored\n");
  EXPECT_EQ(r.out.find("stored"), std::string::npos);  // never console output
}

TEST(Notices, NamesOutsideAsciiAreTheDisksUtf8Names) {
  Sandbox box;
  box.WriteFile("\u00e9.svd", kShape);  // é.svd
  box.WriteFile("\u20acuro", kShape);   // € has no place in code page 437
  // Typed as UTF-8 (é), and as the code page 437 byte of it (0x82): both
  // restore the same file. A shape entered under a typed name (ñame) is
  // stored under its UTF-8 name; a listing shows the disk's names.
  RunResult r = box.RunMain("X\n\u00e9.svd\nY\n\x82.svd\nA\n\u00f1ame\nK\n0\nV\nd\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("filename: \u00e9.svd\n"), std::string::npos) << r.out;
  EXPECT_TRUE(box.Exists("\u00f1ame"));
  EXPECT_EQ(r.err, "\u00f1ame stored\n");
  EXPECT_NE(r.out.find("\u00e9.svd           "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\u00f1ame           "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("?uro            "), std::string::npos) << r.out;  // a stand-in character
}

TEST(Notices, AListFileNamesItsShapesInUtf8) {
  Sandbox box;
  box.WriteFile("\u00e9", kShape);
  box.WriteFile("\u00e8", kShape);
  box.WriteFile("L.LST", "2\n\u00e9\n\u00e8\n");
  // A batch of the two: both are read, and the status panel names them.
  RunResult r = box.RunMain("S\nB\nL\n2\n1 1\n1 2\n1\n1 2\nZ\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("1:\u00e9\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("2:\u00e8\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tl::e2e
