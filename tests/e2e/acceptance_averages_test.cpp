// Acceptance of the average files of G over landmark data: NAME.avg holds
// the landmark-wise means of the fitted shapes and a zero second list of no
// points, NAME.cov their variances and, as the second list, the covariances
// with zero y; shape-1 keeps its accents, so storing it afterwards (main V)
// writes the user's file back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/acceptance_data.h"

namespace tl::e2e::accept {
namespace {

// Checks NAME.avg and NAME.cov against the statistics of range-2 fitted onto
// the shape-1 `ref`.
void ExpectAverageFiles(const Sandbox& box, const std::string& name, const Shape& ref,
                        const std::vector<Shape>& members) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(box.Exists(name + ".avg"));
  ASSERT_TRUE(box.Exists(name + ".cov"));
  std::vector<Shape> fitted;
  for (const Shape& m : members) fitted.push_back(FitOnto(ref, m).fitted);
  const std::vector<LandmarkStat> stats = StatsOf(ref, fitted);

  Shape avgSecond, covSecond;
  const Shape avg = DecodeFirst(box.ReadFile(name + ".avg"), &avgSecond);
  const Shape cov = DecodeFirst(box.ReadFile(name + ".cov"), &covSecond);
  ASSERT_EQ(avg.size(), ref.size());
  ASSERT_EQ(cov.size(), ref.size());
  EXPECT_TRUE(avgSecond.empty());
  ASSERT_EQ(covSecond.size(), ref.size());
  // Six-byte reals hold about twelve digits.
  for (size_t k = 0; k < ref.size(); ++k) {
    SCOPED_TRACE("landmark " + std::to_string(k + 1));
    EXPECT_NEAR(avg[k].real(), stats[k].mean.real(), 1e-9);
    EXPECT_NEAR(avg[k].imag(), stats[k].mean.imag(), 1e-9);
    EXPECT_NEAR(cov[k].real(), stats[k].vx, 1e-10);
    EXPECT_NEAR(cov[k].imag(), stats[k].vy, 1e-10);
    EXPECT_NEAR(covSecond[k].real(), stats[k].c, 1e-10);
    EXPECT_EQ(covSecond[k].imag(), 0.0);
    EXPECT_GT(stats[k].vx, 1e-3);  // the data have spread at every landmark
  }
  // Beyond the counts the file holds zeros: the second list of the .avg is
  // all zero bytes.
  const std::string bytes = box.ReadFile(name + ".avg");
  EXPECT_EQ(bytes.substr(120 * 6, 120 * 6), std::string(120 * 6, '\0'));
}

TEST(AcceptAverages, AverageAndCovarianceFilesHoldTheLandmarkStatistics) {
  Sandbox box;
  std::vector<Specimen> sp = MakeSpecimens(41, {10}, 12, 0.8);
  WriteSpecimens(box, sp);
  // Shape-1 of the run carries accents of its own.
  const std::vector<std::pair<double, double>> accents = {{1.5, -2.25}, {7, 3.125}, {-4, 0.5}};
  std::vector<std::pair<double, double>> first;
  for (C z : sp[0].points) first.emplace_back(z.real(), z.imag());
  const std::string shape1File = ShapeFileOf(first, accents);
  box.WriteFile(sp[0].name, shape1File);
  std::vector<std::string> names;
  for (const Specimen& s : sp) names.push_back(s.name);
  box.WriteFile("ALL.LST", ListFileOf(names));

  // G with shape-1 file 1 over the ten files; then in the main menu V
  // stores shape-1 (still file 1) under its name.
  const auto written = std::filesystem::last_write_time(box.Dir() / sp[0].name);
  RunResult r = box.Run("G\nALL\n2\n1 1\n1 10\n1\n1 10\nZ\nV\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  std::vector<Shape> members;
  for (const Specimen& s : sp) members.push_back(s.points);
  ExpectAverageFiles(box, sp[0].name, sp[0].points, members);
  EXPECT_NE(std::filesystem::last_write_time(box.Dir() / sp[0].name), written);  // V wrote it
  EXPECT_EQ(box.ReadFile(sp[0].name), shape1File);

  // Range type 1 over files 2..5: each is shape-1 once, against all four.
  r = box.Run("G\nALL\n1\n2 5\n1\n2 5\nZ\nZ\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  for (int i = 2; i <= 5; ++i)
    ExpectAverageFiles(box, sp[i - 1].name, sp[i - 1].points,
                       {sp[1].points, sp[2].points, sp[3].points, sp[4].points});
}

}  // namespace
}  // namespace tl::e2e::accept
