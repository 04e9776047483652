/*
 * Checks storing two point lists with their counts as a shape file and restoring them. Most tests
 * encode bytes with EncodeShapeFile, write them to disk and pass the name to RestoreShape, then
 * compare points, counts and console text. Points and counts are filled beforehand with values
 * that show whether a restore overwrote them or left them alone.
 */
#include "workspace/shape_file.h"

#include <gtest/gtest.h>

#include "support/test_machine.h"

namespace tl {
namespace {

std::string Bytes(const ShapeFileBytes& b) { return std::string(b.begin(), b.end()); }

void Write(const std::string& name, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before a
  // restore opens the file.
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST(ShapeFile, StoreWritesTheFileAndReportsTheCounts) {
  test::TestMachine m;
  PointSet a, b;
  a.X[1] = 1;
  a.Y[1] = 2;
  b.X[1] = 3;
  StoreShape(*m.ws, a, b, 1, 1, "out");
  EXPECT_EQ(test::ReadWholeFile("out"), Bytes(EncodeShapeFile(a, 1, b, 1)));
  EXPECT_EQ(m.display.ConsoleText(), "N= 1  NN= 1\n");
}

TEST(ShapeFile, RestoreClearsBeyondTheCounts) {
  test::TestMachine m;
  PointSet a, b;
  a.X[1] = 4;
  Write("in", Bytes(EncodeShapeFile(a, 1, b, 0)));
  PointSet first, second;
  // Stale points just past the first count of 1, and at index 60 with a second count of 0, must
  // both come back as zero.
  first.X[2] = 9;
  second.Y[60] = 9;
  int c1 = 7, c2 = 7;
  ASSERT_TRUE(RestoreShape(*m.ws, first, second, c1, c2, "in"));
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(first.X[1], 4);
  EXPECT_EQ(first.X[2], 0);
  EXPECT_EQ(second.Y[60], 0);
  EXPECT_EQ(m.display.ConsoleBytes(), "");  // a restore writes nothing
}

TEST(ShapeFile, RefusedFilesChangeNothing) {
  PointSet a, b;
  std::string good = Bytes(EncodeShapeFile(a, 2, b, 0));
  std::string negative = good;
  // Overwriting six bytes in place keeps the length at 1536, so the size check passes and the
  // count check is reached. The explicit length 6 keeps the embedded zeros, which would otherwise
  // end the string after one byte.
  negative.replace(1446, 6, std::string("\x81\0\0\0\0\x80", 6));  // -1.0 accents
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {good.substr(0, 1535), "f: not a shape file (1535 bytes)\n"},
      {"", "f: not a shape file (0 bytes)\n"},
      {good + "x", "f: not a shape file (1537 bytes)\n"},
      {negative, "f: not a shape file (point count out of range)\n"},
      {std::string(200000, 'x'), "f: not a shape file (too large)\n"},
  };
  for (const Case& c : cases) {
    test::TestMachine m;
    Write("f", c.bytes);
    PointSet first, second;
    first.X[1] = 5;
    int c1 = 3, c2 = 4;
    EXPECT_FALSE(RestoreShape(*m.ws, first, second, c1, c2, "f"));
    EXPECT_EQ(m.display.ConsoleText(), c.message);
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(c2, 4);
    EXPECT_EQ(first.X[1], 5);
  }
}

TEST(ShapeFile, MissingFileIsRunError2) {
  test::TestMachine m;
  PointSet first, second;
  int c1 = 0, c2 = 0;
  try {
    RestoreShape(*m.ws, first, second, c1, c2, "absent");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

TEST(ShapeFile, OneCountForBothListsReadsBothToTheSecondCount) {
  test::TestMachine m;
  PointSet a, b;
  for (int i = 1; i <= 4; ++i) {
    a.X[i] = i;
    b.X[i] = -i;
  }
  Write("v.svd", Bytes(EncodeShapeFile(a, 2, b, 4)));
  PointSet first, second;
  int n = 0;
  // Both count references name n, so the second count, 4, is what remains, and it also bounds the
  // first list, whose stored count was 2.
  ASSERT_TRUE(RestoreShape(*m.ws, first, second, n, n, "v.svd"));
  EXPECT_EQ(n, 4);
  EXPECT_EQ(first.X[2], 2);
  EXPECT_EQ(first.X[3], 0);  // the file holds zero beyond its first count
  EXPECT_EQ(second.X[4], -4);
}

}  // namespace
}  // namespace tl
