// Fits computed ahead must leave the Workspace, the printer and the console
// exactly as FitShape2 leaves them fitting each file itself, and must never
// be handed out for inputs other than those they were computed from.
#include "workspace/fits_ahead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/files/files.h"
#include "platform/printer/printer.h"
#include "support/numbered_name.h"
#include "support/test_machine.h"
#include "workspace/batch_session.h"
#include "workspace/fit_dispatch.h"
#include "workspace/shape_file.h"

namespace tl {
namespace {

// Shape k: a pentagon turned, scaled and disturbed; "flat" has all its
// landmarks on one point (its fit is refused); "few" has 3 landmarks.
void WriteFiles() {
  auto write = [](const std::string& name, const PointSet& p, int n, const PointSet& a, int na) {
    ShapeFileBytes f = EncodeShapeFile(p, n, a, na);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
  };
  for (int k = 1; k <= 4; ++k) {
    PointSet p, a;
    for (int i = 1; i <= 5; ++i) {
      const double t = 1.2566 * i + 0.1 * k, r = 10 + k + ((i * 7 + k * 3) % 5) * 0.3;
      p.X[i] = r * std::cos(t) + k;
      p.Y[i] = r * std::sin(t) - k;
    }
    a.X[1] = k;
    a.Y[1] = -k;
    write(test::Numbered("s", k), p, 5, a, 1);
  }
  PointSet flat, none;
  for (int i = 1; i <= 5; ++i) flat.X[i] = flat.Y[i] = 2;
  write("flat", flat, 5, none, 0);
  PointSet few;
  few.X[1] = 1, few.X[2] = 4, few.Y[3] = 2;
  write("few", few, 3, none, 0);
}

// The first four have one count (least-squares fits are made four at a time).
const std::vector<std::string> kNames = {"s2", "flat", "s3", "s4", "few", "s1"};

bool Same(const PointSet& a, const PointSet& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void Prepare(Workspace& ws, char command, FitType mode) {
  ws.command.CommandKey = command;
  ws.fit.FitMode = mode;
  ws.names.Name1 = "s1";
  ASSERT_TRUE(RestoreShape(ws, ShapeSlot::kShape1, ws.names.Name1));
}

// The Workspace parts a fit of shape-2 leaves: its lists and their fitted
// copies, the counts, the Transform and the metrics.
void ExpectSameFitOfShape2(const Workspace& d, const Workspace& a, const std::string& what) {
  EXPECT_TRUE(Same(d.shapes.UV, a.shapes.UV) && Same(d.shapes.UA, a.shapes.UA) && Same(d.shapes.FitUV, a.shapes.FitUV) &&
              Same(d.shapes.FitUA, a.shapes.FitUA))
      << what;
  EXPECT_EQ(std::memcmp(&d.fit.transform, &a.fit.transform, sizeof(Transform)), 0) << what;
  EXPECT_EQ(d.fit.AvRelLength, a.fit.AvRelLength) << what;
  EXPECT_EQ(d.fit.RmsRelLength, a.fit.RmsRelLength) << what;
  EXPECT_EQ(d.fit.Scale, a.fit.Scale) << what;
  EXPECT_EQ(d.fit.Rho(), a.fit.Rho()) << what;
  EXPECT_EQ(d.shapes.N, a.shapes.N) << what;
  EXPECT_EQ(d.shapes.NUA, a.shapes.NUA) << what;
}

void Compute(Workspace& ws, FitsAhead& ahead, int threads = 0) {
  std::vector<KeptShape> kept;
  for (const std::string& n : kNames) kept.push_back(ws.session->Memo().Load(n));
  ahead.Compute(ws, kNames, kept, threads);
}

// All at once on the pool's threads, or on one thread as they are taken;
// taken in the order of the pass (least-squares fits then go four at a
// time) or out of it.
TEST(FitsAhead, TakingThemLeavesEverythingAsFittingEachFile) {
  const std::vector<std::vector<const char*>> orders = {
      {"s2", "flat", "s3", "s4", "few", "s1", "s1"},
      {"s3", "s2", "flat", "s3", "few", "s1", "s4"},
  };
  for (const auto& order : orders)
  for (int threads : {0, 1})
  for (FitType mode : {FitType::kLeastSquares, FitType::kRobust, FitType::kNone}) {
    for (char command : {'j', 'J', 'G'}) {
      test::TestMachine direct, ahead;
      WriteFiles();  // both machines share the working directory of the last one made
      Workspace& d = *direct.ws;
      Workspace& a = *ahead.ws;
      BatchSession run(a, 0);
      Prepare(d, command, mode);
      Prepare(a, command, mode);
      Compute(a, run.Ahead(), threads);
      Compute(a, run.Ahead(), threads);  // again, with what the first made (the shapes' own sums); FitShape2 takes them
      for (const char* name : order) {
        d.names.Name2 = a.names.Name2 = name;
        ASSERT_TRUE(FitShape2(d));
        ASSERT_TRUE(FitShape2(a));
        const std::string what = std::string(FitTypeText(mode)) + " " + command + " " + name + " threads " + std::to_string(threads);
        ExpectSameFitOfShape2(d, a, what);
        EXPECT_EQ(d.fit.FitMode, a.fit.FitMode) << what;
      }
      EXPECT_EQ(direct.Printed(), ahead.Printed()) << FitTypeText(mode) << " " << command;
      EXPECT_EQ(direct.display.ConsoleBytes(), ahead.display.ConsoleBytes()) << FitTypeText(mode);
      EXPECT_NE(ahead.display.ConsoleText().find("Fit refused"), std::string::npos);
    }
  }
}

// A pass that leaves shape-2's lists to be written later ends, however far
// it got, with every list as fitting each file in turn leaves it: files of
// other counts and refused fits among them.
TEST(FitsAhead, ListsLeftForLaterEndAsFittingEachFile) {
  const std::vector<const char*> order = {"s2", "s3", "few", "s4", "flat", "s1", "s1", "few", "s3"};
  for (size_t taken = 1; taken <= order.size(); ++taken) {
    test::TestMachine direct, later;
    WriteFiles();
    Workspace& d = *direct.ws;
    Workspace& a = *later.ws;
    BatchSession run(a, 0);
    Prepare(d, 'j', FitType::kLeastSquares);
    Prepare(a, 'j', FitType::kLeastSquares);
    Compute(a, run.Ahead());
    {
      Shape2ListsLater listsLater(a);
      for (size_t k = 0; k < taken; ++k) {
        d.names.Name2 = a.names.Name2 = order[k];
        ASSERT_TRUE(FitShape2(d));
        ASSERT_TRUE(FitShape2(a));
        EXPECT_EQ(d.shapes.N, a.shapes.N);
        EXPECT_EQ(d.fit.AvRelLength, a.fit.AvRelLength);
      }
    }
    const std::string what = "after " + std::to_string(taken);
    ExpectSameFitOfShape2(d, a, what);
    EXPECT_EQ(d.names.keptName2, a.names.keptName2) << what;
    EXPECT_EQ(direct.Printed(), later.Printed()) << what;
    EXPECT_EQ(direct.display.ConsoleBytes(), later.display.ConsoleBytes()) << what;
  }
}

TEST(FitsAhead, NotHandedOutForOtherInputs) {
  test::TestMachine m;
  WriteFiles();
  Workspace& ws = *m.ws;
  BatchSession run(ws, 0);
  struct Change {
    const char* what;
    void (*apply)(Workspace&);
  } changes[] = {
      {"shape-1 moved", [](Workspace& w) { w.shapes.XY.X[2] += 1e-9; }},
      {"another command", [](Workspace& w) { w.command.CommandKey = 'J'; }},
      {"another fit mode", [](Workspace& w) { w.fit.FitMode = FitType::kRobust; }},
      {"another shape-1 name", [](Workspace& w) { w.names.Name1 = "S1"; }},
      {"shape-2's file stored", [](Workspace& w) { StoreShape(w, w.shapes.XY, w.shapes.XA, w.shapes.N, w.shapes.NXA, "s3"); }},
      {"a name not computed", [](Workspace& w) { w.names.Name2 = "s1 "; }},
  };
  for (const Change& c : changes) {
    Prepare(ws, 'j', FitType::kLeastSquares);
    FitsAhead fits;
    Compute(ws, fits);
    ws.names.Name2 = "s3";
    ASSERT_TRUE(ReadShapeFile(ws, ShapeSlot::kShape2, ws.names.Name2));
    ASSERT_NE(fits.Find(ws, ws.names.Name2).entry, nullptr) << c.what;
    c.apply(ws);
    ASSERT_TRUE(ReadShapeFile(ws, ShapeSlot::kShape2, ws.names.Name2));
    EXPECT_EQ(fits.Find(ws, ws.names.Name2).entry, nullptr) << c.what;
  }
  // Within a pass that keeps shape-1 as it is, Find checks it at its first
  // call; the shape memo at every call.
  for (const Change& c : changes) {
    Prepare(ws, 'j', FitType::kLeastSquares);
    FitsAhead fits;
    Compute(ws, fits);
    const PointSet xy = ws.shapes.XY;
    const char key = ws.command.CommandKey;
    const FitType mode = ws.fit.FitMode;
    const std::string name1 = ws.names.Name1;
    {
      const FitsAhead::SameShapeOne pass(fits, ws);
      ws.names.Name2 = "s3";
      c.apply(ws);
      EXPECT_EQ(fits.Find(ws, ws.names.Name2).entry, nullptr) << c.what << ", in a pass";
      // The pass ends with shape-1 as it began, as it promised (a debug
      // build checks it).
      ws.shapes.XY = xy;
      ws.command.CommandKey = key;
      ws.fit.FitMode = mode;
      ws.names.Name1 = name1;
    }
  }
  Prepare(ws, 'j', FitType::kLeastSquares);
  FitsAhead fits;
  Compute(ws, fits);
  const FitsAhead::SameShapeOne pass(fits, ws);
  ws.names.Name2 = "s3";
  ASSERT_NE(fits.Find(ws, ws.names.Name2).entry, nullptr);
  StoreShape(ws, ws.shapes.XY, ws.shapes.XA, ws.shapes.N, ws.shapes.NXA, "s2");
  ws.names.Name2 = "s2";
  EXPECT_EQ(fits.Find(ws, ws.names.Name2).entry, nullptr) << "a file stored, in a pass";
}

// A kept file the printer has written to since is read again, as a restore
// would read it: the fit computed from the old contents is not handed out.
TEST(FitsAhead, NotHandedOutOnceThePrinterWroteToTheFile) {
  test::TestMachine m;
  WriteFiles();
  Workspace& ws = *m.ws;
  PointSet p, none;
  for (int i = 1; i <= 4; ++i) p.X[i] = i * i, p.Y[i] = 3 - i;
  const ShapeFileBytes f = EncodeShapeFile(p, 4, none, 0);
  std::ofstream("LPT1.PRN", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(f.data()), f.size());
  BatchSession run(ws, 0);
  Prepare(ws, 'j', FitType::kLeastSquares);
  const std::vector<std::string> names = {"LPT1.PRN"};
  const std::vector<KeptShape> kept = {ws.session->Memo().Load(names[0])};
  ASSERT_TRUE(kept[0].Named());
  PrinterPort::Gathering gathering(m.printer);
  run.Ahead().Compute(ws, names, kept);
  ws.names.Name2 = names[0];
  EXPECT_NE(run.Ahead().Find(ws, ws.names.Name2).entry, nullptr);
  ws.listing.Write("x", TL_HERE);
  m.printer.Flush();
  EXPECT_EQ(run.Ahead().Find(ws, ws.names.Name2).entry, nullptr);
  EXPECT_FALSE(FitShape2(ws));  // the file the printer wrote is no shape file now
}

// The promises the speed rests on are checked in a debug build: a pass that
// changes shape-1 while it claims to keep it, and a kept entry used after
// the memo dropped it, stop the program there.
TEST(FitsAheadDeathTest, BrokenPromisesStopADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "a release build checks nothing here";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TestMachine m;
  Workspace& ws = *m.ws;
  WriteFiles();
  BatchSession run(ws, 0);
  Prepare(ws, 'j', FitType::kLeastSquares);
  FitsAhead fits;
  Compute(ws, fits);
  EXPECT_DEATH(
      {
        const FitsAhead::SameShapeOne pass(fits, ws);
        ws.shapes.XY.X[1] += 1;
      },
      "SameInputs");
  ws.names.Name2 = "s3";
  const FitsAhead::Found found = fits.Find(ws, "s3");
  ASSERT_NE(found.entry, nullptr);
  ws.session->Memo().Drop();
  EXPECT_DEATH(fits.ShapeOf(*found.entry), "dropped");
#endif
}

}  // namespace
}  // namespace tl
