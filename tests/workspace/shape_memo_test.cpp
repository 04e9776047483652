// Shape files kept in memory within a batch run: served again while the
// program writes nothing, dropped by any write of the program that may have
// changed them, never kept when refused or missing, forgotten when the run
// ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "batch/batch_output.h"
#include "platform/files/errors.h"
#include "platform/files/files.h"
#include "platform/printer/printer.h"
#include "support/test_machine.h"
#include "workspace/batch_session.h"
#include "workspace/shape_file.h"
#include "workspace/workspace.h"

namespace tl {
namespace {

std::string ShapeBytes(double x, int count = 3) {
  PointSet a, b;
  for (int i = 1; i <= count; ++i) a.X[i] = x + i;
  ShapeFileBytes f = EncodeShapeFile(a, count, b, 0);
  return std::string(f.begin(), f.end());
}

void Write(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The first x restored from `name`, or -1 when the file was refused.
double FirstX(Workspace& ws, const std::string& name) {
  const std::optional<ShapeFileContents> c = ReadShapeFile(ws, ShapeSlot::kShape2, name);
  return c ? c->first.X[1] : -1;
}

TEST(ShapeFileMemo, KeptFilesAreServedUntilTheProgramWrites) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("a", ShapeBytes(10));
  {
    BatchSession run(ws, 0);
    EXPECT_EQ(FirstX(ws, "a"), 11);
    Write("a", ShapeBytes(20));  // another program changes it during the run
    EXPECT_EQ(FirstX(ws, "a"), 11);
    PointSet p;
    StoreShape(ws, p, p, 1, 0, "b");  // the program writes another file
    EXPECT_EQ(FirstX(ws, "a"), 11);
    StoreShape(ws, p, p, 1, 0, "a");  // and that one
    EXPECT_EQ(FirstX(ws, "a"), 0);
  }
  Write("a", ShapeBytes(30));
  EXPECT_EQ(FirstX(ws, "a"), 31);  // outside a run every restore reads the disk
}

TEST(ShapeFileMemo, AStoreDropsOnlyTheKeptFilesItReplaces) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  for (const char* name : {"a", "b", "c"}) Write(name, ShapeBytes(10));
  std::filesystem::create_symlink("c", "link");
  BatchSession run(ws, 0);
  for (const char* name : {"a", "b", "link"}) EXPECT_EQ(FirstX(ws, name), 11) << name;
  for (const char* name : {"a", "b", "c"}) Write(name, ShapeBytes(20));  // unseen while kept
  PointSet p;
  p.X[1] = 7;
  StoreShape(ws, p, p, 1, 0, "B");  // replaces b, found without regard to case
  EXPECT_EQ(FirstX(ws, "b"), 7);
  EXPECT_EQ(FirstX(ws, "a"), 11);
  EXPECT_EQ(FirstX(ws, "link"), 11);
  StoreShape(ws, p, p, 1, 0, "c");  // replaces what the kept link names
  EXPECT_EQ(FirstX(ws, "link"), 7);
  EXPECT_EQ(FirstX(ws, "a"), 11);
  StoreShape(ws, p, p, 1, 0, "a.avg");  // a new file that no kept name reaches
  EXPECT_EQ(FirstX(ws, "a"), 11);
  // Which kept names a new file may come to stand for: those with a
  // component of its name, without regard to case or blanks.
  EXPECT_TRUE(NameMayReach("C:\\Sub\\b0001 ", "B0001"));
  EXPECT_TRUE(NameMayReach("SUB/x", "sub"));
  EXPECT_FALSE(NameMayReach("sub/b0001", "b0001.avg"));
}

TEST(ShapeFileMemo, PrinterOutputToAKeptFileDropsIt) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("LPT1.PRN", ShapeBytes(5));  // the printer's own file, named as a shape
  BatchSession run(ws, 0);
  EXPECT_EQ(FirstX(ws, "LPT1.PRN"), 6);
  {
    PrinterPort::Gathering gathering(m.printer);  // as in a batch run
    ws.listing.Write("x", TL_HERE);
    EXPECT_EQ(FirstX(ws, "LPT1.PRN"), 6);  // still held by the port, not on the disk
    m.printer.Flush();
  }
  m.display.ClearOutput();
  EXPECT_EQ(FirstX(ws, "LPT1.PRN"), -1);
  EXPECT_EQ(m.display.ConsoleText(), "LPT1.PRN: not a shape file (1537 bytes)\n");
}

TEST(ShapeFileMemo, TheTextOutputReplacingAKeptFileDropsIt) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("out.txt", ShapeBytes(5));
  BatchSession run(ws, 0);
  EXPECT_EQ(FirstX(ws, "out.txt"), 6);
  ws.textOutput.Create("out.txt", TL_HERE);
  ws.textOutput.Write("not a shape\r\n", TL_HERE);
  EXPECT_EQ(FirstX(ws, "out.txt"), 6);  // the new text is not in place yet
  CloseTextOutput(ws);
  m.display.ClearOutput();
  EXPECT_EQ(FirstX(ws, "out.txt"), -1);
  EXPECT_NE(m.display.ConsoleText().find("out.txt: not a shape file"), std::string::npos);
}

TEST(ShapeFileMemo, RefusedAndMissingFilesAreReadEachTime) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("bad", std::string(100, 'x'));
  BatchSession run(ws, 0);
  EXPECT_EQ(FirstX(ws, "bad"), -1);
  EXPECT_EQ(FirstX(ws, "bad"), -1);
  EXPECT_EQ(m.display.ConsoleText(),
            "bad: not a shape file (100 bytes)\nbad: not a shape file (100 bytes)\n");
  Write("bad", ShapeBytes(1));
  EXPECT_EQ(FirstX(ws, "bad"), 2);
  for (int k = 0; k < 2; ++k) {
    try {
      FirstX(ws, "gone");
      ADD_FAILURE() << "a missing file must end the run";
    } catch (const RunError& e) {
      EXPECT_EQ(e.code, kFileNotFound);
    }
  }
  EXPECT_FALSE(ws.session->Memo().Load("gone").Named());  // and says nothing
}

TEST(ShapeFileMemo, SharedCountReadsBypassIt) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("v.svd", ShapeBytes(1));
  BatchSession run(ws, 0);
  ASSERT_TRUE(RestoreShape(ws, ShapeSlot::kComponents, "v.svd"));
  EXPECT_EQ(ws.session->Memo().Find("v.svd"), nullptr);
}

// What the memo hands out stands for its contents until it drops anything;
// a release build answers a stale one with nothing.
TEST(ShapeFileMemo, AKeptShapeIsCurrentUntilADrop) {
  test::TestMachine m;
  Workspace& ws = *m.ws;
  Write("a", ShapeBytes(10));
  Write("b", ShapeBytes(20));
  BatchSession run(ws, 0);
  ShapeFileMemo& memo = ws.session->Memo();
  const KeptShape a = memo.Load("a");
  const KeptShape b = memo.Load("b");
  ASSERT_TRUE(memo.Current(a) && memo.Current(b));
  EXPECT_EQ(memo.Use(a)->first.X[1], 11);
  EXPECT_EQ(memo.Use(b)->first.X[1], 21);
  EXPECT_EQ(memo.Load("a"), a);  // the same place while nothing is dropped
  const std::string names[] = {"b"};
  memo.DropFilesOf(names);
  EXPECT_FALSE(memo.Current(a));
  EXPECT_FALSE(memo.Current(b));
#ifdef NDEBUG
  EXPECT_EQ(memo.Use(a), nullptr);
#endif
  const KeptShape again = memo.Load("a");
  ASSERT_TRUE(memo.Current(again));
  EXPECT_EQ(memo.Use(again)->first.X[1], 11);
}

}  // namespace
}  // namespace tl
