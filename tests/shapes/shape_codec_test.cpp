/*
 * Checks the conversion between two point lists and a 1536-byte file of six-byte reals. Counting
 * values from 1, each list has 60 places for X and then 60 for Y: the first list fills values 1 to
 * 120, the second 121 to 240. Values 241 and 242 hold the two counts. Decoding takes a size check
 * and a count check before the caller's contents change, and unused places read back as zero.
 */
#include "shapes/shape_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/real48.h"

namespace tl {
namespace {

// k counts values from 1 and each takes six bytes, so value 241, the first count, starts at byte
// 1440.
void SetValue(ShapeFileBytes& file, int k, double v) {
  Real48Bytes r = EncodeReal48(v);
  std::copy(r.begin(), r.end(), file.begin() + (k - 1) * 6);
}

TEST(ShapeCodec, ThreeLandmarksNoAccentsHaveTheDocumentedBytes) {
  PointSet xy, none;
  for (int i = 1; i <= 3; ++i) {
    xy.X[i] = 10.0 * i + 0.25;
    xy.Y[i] = -5.5 * i;
  }
  xy.X[4] = 99;  // beyond the count: not stored
  none.X[1] = 7;
  const ShapeFileBytes file = EncodeShapeFile(xy, 3, none, 0);

  auto zero = [&](size_t from, size_t to) {
    for (size_t k = from; k <= to; ++k) ASSERT_EQ(file[k], 0) << "byte " << k;
  };
  // Three X values end at byte 17 and the X block at 359. The Y block starts at 360, so its unused
  // part is 378 to 1439 together with the whole second list, and 1452 follows the two counts.
  zero(18, 359);
  zero(378, 1439);
  zero(1452, 1535);
  // The first byte is the exponent, offset by 129, so 0x82 means a factor of 2. The 0x40 in the
  // last byte adds a half to the implied 1, and 1.5 * 2 = 3.
  const uint8_t three[6] = {0x82, 0, 0, 0, 0, 0x40};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(file[1440 + k], three[k]);
    EXPECT_EQ(file[1446 + k], 0);
  }
  Real48Bytes x2;
  std::copy(file.begin() + 6, file.begin() + 12, x2.begin());
  EXPECT_EQ(DecodeReal48(x2), 20.25);

  ShapeFileContents in;
  in.second.X[5] = 3;  // stale data must be cleared
  ASSERT_EQ(DecodeShapeFile(file, in), ShapeFileProblem::kNone);
  EXPECT_EQ(in.count1, 3);
  EXPECT_EQ(in.count2, 0);
  for (int i = 1; i <= 60; ++i) {
    EXPECT_EQ(in.first.X[i], i <= 3 ? xy.X[i] : 0.0);
    EXPECT_EQ(in.first.Y[i], i <= 3 ? xy.Y[i] : 0.0);
    EXPECT_EQ(in.second.X[i], 0.0);
    EXPECT_EQ(in.second.Y[i], 0.0);
  }
}

TEST(ShapeCodec, StoreAndRestoreGiveBackEveryCoordinate) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-1000, 1000);
  for (int count1 : {0, 1, 17, 60}) {
    for (int count2 : {0, 5, 60}) {
      PointSet a, b;
      for (int i = 1; i <= 60; ++i) {
        // Rounding to the file's precision first lets the values be compared exactly after the
        // round trip. Places beyond the counts are filled too, so that a value leaking past a
        // count would show.
        a.X[i] = RoundToReal48(coord(rng));
        a.Y[i] = RoundToReal48(coord(rng));
        b.X[i] = RoundToReal48(coord(rng));
        b.Y[i] = RoundToReal48(coord(rng));
      }
      ShapeFileContents in;
      ASSERT_EQ(DecodeShapeFile(EncodeShapeFile(a, count1, b, count2), in),
                ShapeFileProblem::kNone);
      ASSERT_EQ(in.count1, count1);
      ASSERT_EQ(in.count2, count2);
      for (int i = 1; i <= 60; ++i) {
        ASSERT_EQ(in.first.X[i], i <= count1 ? a.X[i] : 0.0);
        ASSERT_EQ(in.first.Y[i], i <= count1 ? a.Y[i] : 0.0);
        ASSERT_EQ(in.second.X[i], i <= count2 ? b.X[i] : 0.0);
        ASSERT_EQ(in.second.Y[i], i <= count2 ? b.Y[i] : 0.0);
      }
    }
  }
}

// Rounding comes before the range check of 0 to 60: 60.49 becomes 60 and passes, 60.5 becomes 61
// and is refused, and -0.5 becomes -1 while -0.49 becomes 0.
TEST(ShapeCodec, CountsAreRoundedHalvesAwayFromZero) {
  struct Case {
    double stored;
    ShapeFileProblem problem;
    int count;
  };
  const Case cases[] = {
      {2.5, ShapeFileProblem::kNone, 3},
      {2.4999, ShapeFileProblem::kNone, 2},
      {60.49, ShapeFileProblem::kNone, 60},
      {-0.5, ShapeFileProblem::kCountOutOfRange, 0},
      {-0.49, ShapeFileProblem::kNone, 0},
      {60.5, ShapeFileProblem::kCountOutOfRange, 0},
      {-3, ShapeFileProblem::kCountOutOfRange, 0},
      {1e30, ShapeFileProblem::kCountOutOfRange, 0},
  };
  for (const Case& c : cases) {
    for (int which : {241, 242}) {
      ShapeFileBytes file{};
      SetValue(file, which, c.stored);
      ShapeFileContents in;
      // Marker values that no accepted file here would produce, so a refused decode that touched
      // the contents would be seen.
      in.count1 = in.count2 = 42;
      in.first.X[1] = 8;
      EXPECT_EQ(DecodeShapeFile(file, in), c.problem) << c.stored << " in value " << which;
      if (c.problem == ShapeFileProblem::kNone) {
        EXPECT_EQ(which == 241 ? in.count1 : in.count2, c.count) << c.stored;
      } else {  // refused: nothing changed
        EXPECT_EQ(in.count1, 42);
        EXPECT_EQ(in.count2, 42);
        EXPECT_EQ(in.first.X[1], 8);
      }
    }
  }
}

TEST(ShapeCodec, RefusesFilesOfTheWrongSize) {
  for (size_t size : {0, 1, 1535, 1537, 3072}) {
    std::vector<uint8_t> bytes(size, 0);
    ShapeFileContents in;
    in.count1 = 9;
    EXPECT_EQ(DecodeShapeFile(bytes, in), ShapeFileProblem::kWrongSize) << size;
    EXPECT_EQ(DecodeShapeFileSharedCount(bytes, in), ShapeFileProblem::kWrongSize) << size;
    EXPECT_EQ(in.count1, 9);
  }
}

TEST(ShapeCodec, SharedCountReadsBothListsToTheSecondCount) {
  ShapeFileBytes file{};
  // Each block gets its own range of values, so reading from the wrong block or list gives a
  // visibly wrong number.
  for (int i = 1; i <= 60; ++i) {
    SetValue(file, i, i);
    SetValue(file, 60 + i, -i);
    SetValue(file, 120 + i, 100 + i);
    SetValue(file, 180 + i, -100 - i);
  }
  SetValue(file, 241, 99);  // ignored
  SetValue(file, 242, 4);
  ShapeFileContents in;
  ASSERT_EQ(DecodeShapeFileSharedCount(file, in), ShapeFileProblem::kNone);
  EXPECT_EQ(in.count1, 4);
  EXPECT_EQ(in.count2, 4);
  EXPECT_EQ(in.first.X[4], 4);
  EXPECT_EQ(in.first.Y[4], -4);
  EXPECT_EQ(in.second.X[4], 104);
  EXPECT_EQ(in.second.Y[4], -104);
  EXPECT_EQ(in.first.X[5], 0);
  SetValue(file, 242, 61);
  EXPECT_EQ(DecodeShapeFileSharedCount(file, in), ShapeFileProblem::kCountOutOfRange);
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

// A file as another program writes it, assembled byte by byte from the
// format: two landmarks, no accents, a count of 0 whose exponent is 0 but
// whose other bytes are not, and a value with every fraction bit set.
TEST(ShapeCodec, AFileWrittenElsewhereReadsBackItsValues) {
  std::vector<uint8_t> file(kShapeFileSize, 0);
  // Writes raw bytes without the encoder, so an error shared by encoder and decoder cannot cancel
  // out. For 20, 0x85 gives a factor of 16 and 0x20 adds a quarter: 1.25 * 16. In 0xC0 the top bit
  // is the sign, giving -1.5 * 2 = -3.
  auto put = [&](int k, std::array<uint8_t, 6> b) {
    std::copy(b.begin(), b.end(), file.begin() + (k - 1) * 6);
  };
  put(1, {0x81, 0, 0, 0, 0, 0});                    // x1 = 1
  put(61, {0x85, 0, 0, 0, 0, 0x20});                // y1 = 20
  put(2, {0x82, 0, 0, 0, 0, 0xC0});                 // x2 = -3
  put(62, {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});    // y2 = 2 - 2^-39
  put(241, {0x82, 0, 0, 0, 0, 0});                  // 2 landmarks
  put(242, {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});   // 0 accents
  ShapeFileContents c;
  ASSERT_EQ(DecodeShapeFile(file, c), ShapeFileProblem::kNone);
  EXPECT_EQ(c.count1, 2);
  EXPECT_EQ(c.count2, 0);
  EXPECT_EQ(c.first.X[1], 1.0);
  EXPECT_EQ(c.first.Y[1], 20.0);
  EXPECT_EQ(c.first.X[2], -3.0);
  EXPECT_EQ(c.first.Y[2], 2.0 - std::ldexp(1.0, -39));
}

}  // namespace
}  // namespace tl
