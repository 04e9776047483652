/*
 * Builds shape files in memory with EncodeShapeFile, puts them on disk and compares what storing,
 * restoring and reading leave in the Workspace and on the console. RestoreShape fills the lists,
 * counts and names of one slot, whereas ReadShapeFile hands the contents back and leaves the slot
 * alone. A file of the wrong size or with a bad count returns false with a message, but a missing
 * one throws. Names are relative, so a test makes its TestMachine before it writes a file.
 */
#include "workspace/shape_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_machine.h"

namespace tl {
namespace {

std::string Bytes(const ShapeFileBytes& b) { return std::string(b.begin(), b.end()); }

// The stream is a temporary that closes at the end of the statement, so the whole file is on disk
// before the next call reads it.
void Write(const std::string& name, const std::string& bytes) {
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
  Workspace& ws = *m.ws;
  PointSet a, b;
  a.X[1] = 4;
  Write("in", Bytes(EncodeShapeFile(a, 1, b, 0)));
  // Stale values are planted past the file's counts of 1 and 0, at point 2 and accent 60. A
  // restore that copied only the counted points would leave these nines behind.
  ws.shapes.UV.X[2] = 9;
  ws.shapes.UA.Y[60] = 9;
  ws.shapes.N = ws.shapes.NUA = 7;
  ASSERT_TRUE(RestoreShape(ws, ShapeSlot::kShape2, "in"));
  EXPECT_EQ(ws.shapes.N, 1);
  EXPECT_EQ(ws.shapes.NUA, 0);
  EXPECT_EQ(ws.shapes.UV.X[1], 4);
  EXPECT_EQ(ws.shapes.UV.X[2], 0);
  EXPECT_EQ(ws.shapes.UA.Y[60], 0);
  EXPECT_EQ(ws.names.Name2, "in");
  EXPECT_EQ(m.display.ConsoleBytes(), "");  // a restore writes nothing
}

TEST(ShapeFile, RefusedFilesChangeNothing) {
  PointSet a, b;
  std::string good = Bytes(EncodeShapeFile(a, 2, b, 0));
  std::string negative = good;
  // The length 6 is given because the bytes contain zeros, at the first of which a plain literal
  // would end. Six bytes replace six, so the file keeps its 1536 bytes, passes the size check and
  // is refused for its count alone.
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
    Workspace& ws = *m.ws;
    Write("f", c.bytes);
    // These values must outlast the refusal, so the file has to be checked in full before anything
    // is copied into the slot.
    ws.shapes.XY.X[1] = 5;
    ws.shapes.N = 3;
    ws.shapes.NXA = 4;
    EXPECT_FALSE(RestoreShape(ws, ShapeSlot::kShape1, "f"));
    EXPECT_EQ(m.display.ConsoleText(), c.message);
    EXPECT_EQ(ws.shapes.N, 3);
    EXPECT_EQ(ws.shapes.NXA, 4);
    EXPECT_EQ(ws.shapes.XY.X[1], 5);
    EXPECT_FALSE(ReadShapeFile(ws, ShapeSlot::kShape2, "f"));
  }
}

TEST(ShapeFile, MissingFileIsRunError2) {
  test::TestMachine m;
  try {
    RestoreShape(*m.ws, ShapeSlot::kShape2, "absent");
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.code, 2);
  }
}

// What a restore leaves depends on the slot and the file alone: the name
// may be the slot's own name field, a copy of it, or another string.
TEST(ShapeFile, RestoresBySlotWhateverStringNamesTheFile) {
  PointSet a, b;
  // The second list is negative, so a swap of the lists would show. Both are filled to 5, but the
  // first is stored with a count of 3.
  for (int i = 1; i <= 5; ++i) a.X[i] = i, b.X[i] = -i;
  const std::string good = Bytes(EncodeShapeFile(a, 3, b, 5));
  struct Case {
    ShapeSlot slot;
    std::string bytes;
    bool restored;
    int n, second;          // N and the second list's count after it
    std::string slotName;   // Name1 or Name2 after it
  } cases[] = {
      {ShapeSlot::kShape1, good, true, 3, 5, "F"},
      {ShapeSlot::kShape1, "x", false, 9, 8, "kept"},
      {ShapeSlot::kShape2, good, true, 3, 5, "F"},
      {ShapeSlot::kShape2, "x", false, 9, 8, "kept"},
      // The component vectors share one count, the second: both lists to it.
      {ShapeSlot::kComponents, good, true, 5, 5, "before"},
      {ShapeSlot::kComponents, "x", false, 9, 8, "before"},
  };
  enum Passed { kTheField, kACopy, kALiteral };
  for (const Case& c : cases) {
    std::vector<std::string> outcomes;
    for (Passed passed : {kTheField, kACopy, kALiteral}) {
      test::TestMachine m;
      Workspace& ws = *m.ws;
      Write("F", c.bytes);
      ws.shapes.N = 9;
      ws.shapes.NXA = ws.shapes.NUA = 8;
      // A refused restore puts the kept name back: the field holds "F" before the call and "kept"
      // after it. A successful one makes "F" the new kept name.
      ws.names.keptName1 = ws.names.keptName2 = "kept";
      std::string& field = c.slot == ShapeSlot::kShape1   ? ws.names.Name1
                           : c.slot == ShapeSlot::kShape2 ? ws.names.Name2
                                                          : ws.names.SvdName;
      field = "F";
      if (c.slot == ShapeSlot::kComponents) ws.names.Name1 = ws.names.Name2 = "before";
      const std::string copy = field;
      const bool restored = RestoreShape(ws, c.slot, passed == kTheField ? field : passed == kACopy ? copy : "F");
      EXPECT_EQ(restored, c.restored);
      EXPECT_EQ(ws.shapes.N, c.n);
      const PointSet& second = c.slot == ShapeSlot::kShape1   ? ws.shapes.XA
                               : c.slot == ShapeSlot::kShape2 ? ws.shapes.UA
                                                              : ws.Svd2;
      if (c.slot != ShapeSlot::kComponents) {
        EXPECT_EQ(c.slot == ShapeSlot::kShape1 ? ws.shapes.NXA : ws.shapes.NUA, c.second);
      }
      // Point 5 lies beyond the first count of 3, so -5 here shows that the second list was
      // restored to its own count.
      EXPECT_EQ(second.X[5], c.restored ? -5 : 0);
      const std::string& slotName = c.slot == ShapeSlot::kShape1 ? ws.names.Name1 : ws.names.Name2;
      EXPECT_EQ(slotName, c.slotName);
      if (c.slot != ShapeSlot::kComponents) {
        const std::string& kept = c.slot == ShapeSlot::kShape1 ? ws.names.keptName1 : ws.names.keptName2;
        EXPECT_EQ(kept, c.restored ? "F" : "kept");
      }
      outcomes.push_back(std::to_string(restored) + "|" + slotName + "|" + std::to_string(ws.shapes.N));
    }
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(outcomes[0], outcomes[2]);
  }
}

TEST(ShapeFile, ReadingReturnsTheContentsAndChangesNoSlot) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  PointSet a, b;
  for (int i = 1; i <= 4; ++i) a.X[i] = i, b.X[i] = -i;
  Write("v.svd", Bytes(EncodeShapeFile(a, 2, b, 4)));
  // The same file is read both ways. With its counts of 2 and 4, the plain slot reports 2 and 4,
  // while the component slot reports 4 for both lists.
  const std::optional<ShapeFileContents> plain = ReadShapeFile(ws, ShapeSlot::kShape2, "v.svd");
  const std::optional<ShapeFileContents> shared = ReadShapeFile(ws, ShapeSlot::kComponents, "v.svd");
  ASSERT_TRUE(plain && shared);
  EXPECT_EQ(plain->count1, 2);
  EXPECT_EQ(plain->count2, 4);
  EXPECT_EQ(shared->count1, 4);
  EXPECT_EQ(shared->count2, 4);
  EXPECT_EQ(shared->first.X[2], 2);
  EXPECT_EQ(shared->first.X[3], 0);  // the file holds zero beyond its first count
  EXPECT_EQ(shared->second.X[4], -4);
  EXPECT_EQ(ws.shapes.N, 0);
  EXPECT_EQ(ws.names.Name2, "dum-2");
}

}  // namespace
}  // namespace tl
