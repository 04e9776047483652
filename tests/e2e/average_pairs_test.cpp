// The average and covariance files of G are one result: runs killed at any
// moment (SIGKILL, which no handler sees) and runs writing the same pair at
// once never leave an average beside a covariance of another run, and the
// temporaries of killed runs are gone after the next run.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "e2e/bad_inputs.h"
#include "e2e/harness.h"
#include "platform/files/file_writer.h"

namespace tl::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kShapes = 500;

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "S%d", i);
  return name;
}

// Shapes of 40 landmarks, a little apart, and the list L.LST of them: a run
// over them lasts long enough to be killed at many moments.
void WriteShapes(const Sandbox& box) {
  std::string names = std::to_string(kShapes) + "\n";
  for (int i = 1; i <= kShapes; ++i) {
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < 40; ++k) points.push_back({k + 0.001 * ((i * k) % 17), (k * k) % 23 + 0.002 * i});
    box.WriteFile(Name(i), ShapeFileOf(points));
    names += Name(i) + "\n";
  }
  box.WriteFile("L.LST", names);
}

// A run of G averaging shapes 2 .. kShapes - v onto shape 1 (one group of
// them): each v gives the pair other bytes.
std::string RunOf(int v) {
  const std::string range = "2 " + std::to_string(kShapes - v) + "\n";
  return "G\nL\n2\n1 1\n" + range + "1\n" + range + "Z\nZ\n";
}

// Which run wrote each file of a pair, learnt from whole runs.
struct Origins {
  std::map<std::string, int> of;  // file bytes -> run
  int Of(const std::string& bytes) const {
    auto it = of.find(bytes);
    return it == of.end() ? -1 : it->second;
  }
};

std::vector<std::string> Temporaries(const Sandbox& box) {
  std::vector<std::string> found;
  for (const std::string& f : box.Files())
    if (f.rfind(".tl", 0) == 0) found.push_back(f);
  return found;
}

// The pair a run writes, named after its shape-1.
const std::string kPair = "S1";

void WriteOldPair(const Sandbox& box) {
  box.WriteFile(kPair + ".avg", "old avg");
  box.WriteFile(kPair + ".cov", "old cov");
}

// The pair, as its next reader finds it, is of one run: both files old, or
// both from one run.
void ExpectPairOfOneRun(const Sandbox& box, const Origins& origins, const std::string& when) {
  const std::string avg = kPair + ".avg", cov = kPair + ".cov";
  SettlePendingFiles((box.Dir() / cov).string());
  const std::string a = box.ReadFile(avg), c = box.ReadFile(cov);
  if (a == "old avg" && c == "old cov") return;
  const int va = origins.Of(a), vc = origins.Of(c);
  EXPECT_TRUE(va >= 0 && va == vc) << when << ": " << avg << " of run " << va << ", " << cov << " of run " << vc;
}

// `*shortest`: the time of the quickest whole run.
Origins LearnRuns(const Sandbox& box, int runs, std::chrono::microseconds* shortest) {
  Origins origins;
  for (int v = 0; v < runs; ++v) {
    const auto start = std::chrono::steady_clock::now();
    RunResult r = box.Run(RunOf(v));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    if (v == 0 || took < *shortest) *shortest = took;
    EXPECT_EQ(r.status, 0) << r.out;
    origins.of[box.ReadFile(kPair + ".avg")] = v;
    origins.of[box.ReadFile(kPair + ".cov")] = v;
  }
  EXPECT_EQ(origins.of.size(), static_cast<size_t>(runs * 2)) << "the runs must differ";
  return origins;
}

TEST(AveragePairs, RunsKilledAtRandomMomentsLeaveEveryPairOfOneRun) {
  Sandbox box;
  WriteShapes(box);
  std::chrono::microseconds shortest{0};
  const Origins origins = LearnRuns(box, 3, &shortest);
  WriteOldPair(box);
  std::mt19937 random(20270102);
  const int runs = 200;
  int killed = 0;
  for (int n = 0; n < runs && !HasFailure(); ++n) {
    // Anywhere in the run, most often near its end, where the pair is written.
    const long span = shortest.count();
    const auto delay = std::chrono::microseconds(n % 2 ? std::uniform_int_distribution<long>(0, span)(random)
                                                       : std::uniform_int_distribution<long>(span / 2, span)(random));
    const auto start = std::chrono::steady_clock::now();
    RunResult r = box.RunAndSignal(
        RunOf(n % 3), [&](const std::string&) { return std::chrono::steady_clock::now() - start >= delay; },
        SIGKILL);
    if (r.status != 0) ++killed;
    ExpectPairOfOneRun(box, origins, "after run " + std::to_string(n));
  }
  EXPECT_GT(killed, runs / 4);
  RunResult last = box.Run(RunOf(0));
  EXPECT_EQ(last.status, 0) << last.out;
  ExpectPairOfOneRun(box, origins, "after the last run");
  EXPECT_EQ(Temporaries(box), std::vector<std::string>{});
}

TEST(AveragePairs, TwoRunsOnOnePairNeverMixIt) {
  Sandbox box;
  WriteShapes(box);
  std::chrono::microseconds shortest{0};
  const Origins origins = LearnRuns(box, 2, &shortest);
  const fs::path side = box.Dir().parent_path();
  for (int v = 0; v < 2; ++v) {
    std::ofstream(side / ("in" + std::to_string(v))) << RunOf(v);
  }
  // Both started at once, many times over.
  const std::string bin = TESSALOOM_BIN, in0 = (side / "in0").string(), in1 = (side / "in1").string();
  std::string rounds = "cd '" + box.Dir().string() + "' || exit 1\nfor i in $(seq 30); do\n";
  for (const std::string& in : {in0, in1})
    rounds += "  '" + bin + "' --display=script <'" + in + "' >/dev/null 2>&1 &\n";
  rounds += "  wait\ndone\n";
  std::ofstream(side / "rounds.sh") << rounds;
  ASSERT_EQ(std::system(("bash '" + (side / "rounds.sh").string() + "'").c_str()), 0);
  ExpectPairOfOneRun(box, origins, "after the concurrent runs");
  EXPECT_EQ(Temporaries(box), std::vector<std::string>{});
}

// A pair left half in place in a folder that cannot be written to: its
// reader takes the file as it is and says so.
TEST(AveragePairs, AReaderThatCannotChangeTheFolderReadsThePairAsItIsAndSaysSo) {
  Sandbox box;
  SmallDisk disk(box, "ro");
  REQUIRE_MOUNTED(disk);
  const std::string oldAvg = ShapeFileOf({{0, 0}, {10, 0}, {0, 10}}), newAvg = ShapeFileOf({{0, 0}, {11, 0}, {0, 11}});
  box.WriteFile("ro/S1.avg", oldAvg);
  box.WriteFile("ro/S1.cov", oldAvg);
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  // What a run killed before its first rename leaves: both temporaries whole
  // and the record naming them.
  std::string record = "tessaloom files written together\n";
  for (const char* ext : {"avg", "cov"}) {
    const std::string temp = ".tl" + std::to_string(dead) + "-" + ext + "aaa";
    box.WriteFile("ro/" + temp, newAvg);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : newAvg) h = (h ^ c) * 1099511628211ull;
    char head[64];
    std::snprintf(head, sizeof head, "%zu %016llx\n", newAvg.size(), static_cast<unsigned long long>(h));
    record += head + (box.Dir() / "ro" / temp).string() + "\n" + (box.Dir() / "ro" / ("S1." + std::string(ext))).string() + "\n";
  }
  std::ofstream(PendingRecordFor((box.Dir() / "ro/S1.avg").string())) << record;
  ASSERT_EQ(::mount(nullptr, (box.Dir() / "ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  RunResult r = box.Run("Z\nX\nro/S1.avg\nZ\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("ro/S1.avg: read as it is"), std::string::npos) << r.out;
  EXPECT_EQ(box.ReadFile("ro/S1.avg"), oldAvg);
}

}  // namespace
}  // namespace tl::e2e
