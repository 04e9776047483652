// Shapes through the main keys, run whole: storing and restoring shape
// files, refused files, the fitted shape-2 written by W and 8, the point
// editor and the directory listings.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/real48.h"
#include "e2e/harness.h"
#include "shapes/shape_codec.h"

namespace tl::e2e {
namespace {

size_t Expect(const std::string& hay, const std::string& needle, size_t from = 0) {
  size_t pos = hay.find(needle, from);
  EXPECT_NE(pos, std::string::npos) << "missing after " << from << ": " << needle << "\n" << hay;
  return pos == std::string::npos ? from : pos + needle.size();
}

ShapeFileContents Decode(const std::string& bytes) {
  ShapeFileContents c;
  EXPECT_EQ(DecodeShapeFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, c),
            ShapeFileProblem::kNone);
  return c;
}

// Shape-1 "s1" with three landmarks and two accents, typed in.
const std::string kEnterShape1 =
    "A\ns1\nK\n3\n1.5 -2.4\n10.1 0\n-7 3.3\nD\nk\n2\n0.5 0.5\n-1 2\n";

TEST(Shapes, StoreThenRestoreGivesBackEveryCoordinate) {
  Sandbox box;
  // V stores, the editor changes point 1, X restores it, V stores again.
  RunResult r = box.RunMain(kEnterShape1 + "V\nm\n1\n99 99\n61\nX\ns1\nm\n61\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  Expect(r.out, "N= 3  NN= 2\n");
  std::string first = box.ReadFile("s1");
  ASSERT_EQ(first.size(), 1536u);
  ShapeFileContents c = Decode(first);
  EXPECT_EQ(c.count1, 3);
  EXPECT_EQ(c.count2, 2);
  EXPECT_EQ(c.first.X[1], 1.5);
  EXPECT_EQ(c.first.Y[1], RoundToReal48(-2.4));
  EXPECT_EQ(c.first.X[2], RoundToReal48(10.1));
  EXPECT_EQ(c.second.Y[2], 2.0);
  // After X the editor's table shows point 1 as stored, not as edited.
  size_t at = r.out.rfind("index of pair to change");
  size_t table = r.out.rfind("      1      2      3\n", at);
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(r.out.substr(table, 3 * 22), "      1      2      3\n"
                                          "    1.5   10.1   -7.0\n"
                                          "   -2.4    0.0    3.3\n");
}

TEST(Shapes, RestoreAndStoreAgainIsByteForByte) {
  Sandbox box;
  std::string original = ShapeFileOf({{1, 2}, {3.75, -4}, {1e-3, 12345.678}}, {{9, 9}});
  box.WriteFile("s1", original);
  box.WriteFile("s2", original);
  // X then V rewrites s1; Y then W rewrites s2 (FitUV is UV after the reset).
  RunResult r = box.RunMain("X\ns1\nV\nY\ns2\nW\nM\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(box.ReadFile("s1"), original);
  EXPECT_EQ(box.ReadFile("s2"), original);
  Expect(r.out, "N=  3  E'=  1  E²=  1");
}

TEST(Shapes, StoredFileOfThreePointsHasTheDocumentedBytes) {
  Sandbox box;
  RunResult r = box.RunMain("A\nthree\nK\n3\n1 2\n3 4\n5 6\nV\nZ\n");
  ASSERT_EQ(r.status, 0);
  std::string f = box.ReadFile("three");
  ASSERT_EQ(f.size(), 1536u);
  EXPECT_EQ(f.substr(1440, 6), std::string("\x82\0\0\0\0\x40", 6));  // 3.0
  EXPECT_EQ(f.substr(1446, 6), std::string(6, '\0'));
  for (auto [from, to] : {std::pair{18, 360}, {378, 1440}, {1452, 1536}})
    EXPECT_EQ(f.substr(from, to - from), std::string(to - from, '\0')) << from;
  Expect(r.out, "N= 3  NN= 0\n");
}

TEST(Shapes, MissingFileEndsWithCode2) {
  Sandbox box;
  RunResult r = box.RunMain("X\nnothere\nZ\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(std::regex_search(r.out, std::regex("Runtime error 2 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n$")))
      << r.out;
}

TEST(Shapes, FileThatIsNotAShapeFileIsRefusedAndChangesNothing) {
  Sandbox box;
  std::string bad = ShapeFileOf({{1, 1}, {2, 2}});
  bad.replace(1440, 6, "\x87\0\0\0\0\x46", 6);  // 99.0 as the point count
  box.WriteFile("count99", bad);
  box.WriteFile("short", std::string(100, 'x'));
  box.WriteFile("long", std::string(1537, '\0'));
  RunResult r = box.RunMain(kEnterShape1 + "X\nshort\nX\ncount99\nY\nlong\nM\nm\n61\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  size_t at = Expect(r.out, "short: not a shape file (100 bytes)\n");
  at = Expect(r.out, "count99: not a shape file (point count out of range)\n", at);
  at = Expect(r.out, "long: not a shape file (1537 bytes)\n", at);
  at = Expect(r.out, "N=  3  E'=  2  E²=  0", at);
  Expect(r.out, "    1.5   10.1   -7.0\n", at);
}

TEST(Shapes, WAndEightWriteTheFittedShape2) {
  Sandbox box;
  RunResult r = box.RunMain("B\nt2\nK\n2\n1 2\n3 4\nE\nK\n1\n5 6\nW\n8\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Count(r.out, "N= 2  NN= 1\n"), 2u);
  ShapeFileContents c = Decode(box.ReadFile("t2"));
  // Key 8 exchanged x and y before it stored the file.
  EXPECT_EQ(c.first.X[1], 2);
  EXPECT_EQ(c.first.Y[1], 1);
  EXPECT_EQ(c.first.X[2], 4);
  EXPECT_EQ(c.second.X[1], 6);
  EXPECT_EQ(c.second.Y[1], 5);
}

TEST(Shapes, SevenTwiceRestoresShape1AndNineStoresNothing) {
  Sandbox box;
  RunResult r = box.RunMain(kEnterShape1 + "7\nm\n61\n7\nV\n9\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  Expect(r.out, "   -2.4    0.0    3.3\n    1.5   10.1   -7.0\n");  // swapped table
  ShapeFileContents c = Decode(box.ReadFile("s1"));
  EXPECT_EQ(c.first.X[1], 1.5);
  EXPECT_EQ(c.first.Y[1], RoundToReal48(-2.4));
  EXPECT_EQ(box.Files().size(), 2u);  // s1 and the printer file
}

TEST(Shapes, StoringUnderAnEmptyNameFails) {
  Sandbox box;
  RunResult r = box.RunMain("A\n\nK\n1\n1 1\nV\nZ\n");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("Runtime error "), std::string::npos) << r.out;
}

TEST(Shapes, PointEditorTableAndIndexRules) {
  Sandbox box;
  std::string points;
  for (int i = 1; i <= 12; ++i) points += std::to_string(i) + " " + std::to_string(-i) + "\n";
  // Index 0 is asked again, 5 is edited, 61 leaves.
  RunResult r = box.RunMain("A\ns\nK\n12\n" + points + "m\n0\n13\n7 7\n61\nm\n-1\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  size_t at = Expect(r.out,
                     "      1      2      3      4      5      6      7      8      9     10\n"
                     "    1.0    2.0    3.0    4.0    5.0    6.0    7.0    8.0    9.0   10.0\n"
                     "   -1.0   -2.0   -3.0   -4.0   -5.0   -6.0   -7.0   -8.0   -9.0  -10.0\n"
                     "\n"
                     "     11     12\n"
                     "   11.0   12.0\n"
                     "  -11.0  -12.0\n"
                     "\n");
  at = Expect(r.out, "points are numbered 1 to 60\n", at);
  at = Expect(r.out, " current X-Y:      0.00     0.00\n", at);  // point 13, beyond the count
  // The second editor shows the count unchanged (two blocks, no point 13).
  at = Expect(r.out, "     11     12\n", at);
  EXPECT_EQ(Count(r.out, "index of pair to change ( >60 exits ):"), 4u);
}

TEST(Shapes, EditorOfTenPointsEndsWithFourEmptyLines) {
  Sandbox box;
  std::string points;
  for (int i = 1; i <= 10; ++i) points += "1 1\n";
  RunResult r = box.RunMain("A\ns\nK\n10\n" + points + "m\n61\nZ\n");
  ASSERT_EQ(r.status, 0);
  Expect(r.out, "    1.0    1.0    1.0    1.0    1.0    1.0    1.0    1.0    1.0    1.0\n\n\n\n\n\n"
                "index of pair");
}

TEST(Shapes, DirectoryListings) {
  Sandbox box;
  for (const char* name : {"ABCDEFGH.SVD", "noext", "b.jax", "c.wri", "d.svd"}) box.WriteFile(name, "x");
  RunResult r = box.RunMain("d\nb\ns\nj\nk\nF\n*.SVD\ni\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  // Cells of 16 columns (the 80-column screen wraps after five of them;
  // the script display shows the characters as written).
  size_t at = Expect(r.out, "\nABCDEFGH.SVD    b.jax           c.wri           d.svd           "
                            "LPT1.PRN        noext           \n");
  at = Expect(r.out, "\nnoext           \n", at);                      // b: "*."
  at = Expect(r.out, "\nABCDEFGH.SVD    d.svd           \n", at);     // s
  at = Expect(r.out, "\nb.jax           \n", at);                      // j
  at = Expect(r.out, "\nc.wri           \n", at);                      // k
  Expect(r.out, "\nABCDEFGH.SVD    d.svd           \n", at);          // i with *.SVD
}

TEST(Shapes, SearchImageIsCutToTwelveCharacters) {
  Sandbox box;
  box.WriteFile("subd/x.svd", "x");
  box.WriteFile("subd/y.sv", "x");
  // A drive, a directory and a wildcard name in 13 characters: the search
  // takes the first 12, "C:subd\\*.svd".
  RunResult r = box.RunMain("F\nC:subd\\*.svdX\ni\nM\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out;
  Expect(r.out, "\nx.svd           \n");
  Expect(r.out, "Search Image = <C:subd\\*.svdX>");
  RunResult none = box.RunMain("F\n*.none\ni\nZ\n");
  Expect(none.out, "i\n\n\nMAIN OPTION: ");
}

}  // namespace
}  // namespace tl::e2e
