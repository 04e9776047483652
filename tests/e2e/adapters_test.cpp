// The adapter that detection finds: none stops the start-up, CGA gives the
// black-and-white scheme on a 640 x 200 screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "e2e/harness.h"
#include "support/png_reader.h"
#include "support/vector_check.h"

namespace tl::e2e {
namespace {
using test::ReadPng;
using test::RgbImage;

TEST(AdapterStartUp, NoAdapterStopsTheStartUpWithOneLine) {
  Sandbox box;
  RunResult r = box.Run("Z\nZ\n", {"--adapter=none"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("Graphics init error: ", 0), 0u) << r.out;
  EXPECT_EQ(Count(r.out, "\n"), 1u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
}

TEST(AdapterStartUp, CgaPlotsInBlackAndWhiteOn640By200) {
  Sandbox box;
  box.WriteFile("s1", ShapeFileOf({{0, 0}, {10, 0}, {5, 8}}));
  box.WriteFile("s2", ShapeFileOf({{1, 1}, {11, 2}, {5, 9}}));
  RunResult r = box.Run("Z\nX\ns1\nY\ns2\nS\nA\nZ\nZ\n", {"--adapter=cga", "--snapshots=shots"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Using CGA & Mode 640 x 200 CGA"), std::string::npos) << r.out;
  RgbImage png;
  ASSERT_TRUE(ReadPng((box.Dir() / "shots" / "0001.png").string(), &png));
  EXPECT_EQ(png.width, 640);
  EXPECT_EQ(png.height, 200);
  std::set<uint32_t> colours;
  for (uint32_t p : png.pixels) colours.insert(p);
  EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
  // Its vector pictures draw the same 640 x 200 picture on a 4:3 page.
  test::ExpectVectorPicturesOf(box.Dir() / "shots" / "0001.png");
  EXPECT_NE(test::ReadWholeFile(box.Dir() / "shots" / "0001.svg").find("width=\"640\" height=\"480\" viewBox=\"0 0 640 200\""),
            std::string::npos);
}

}  // namespace
}  // namespace tl::e2e
