#include "multivariate/batch_tables.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(BatchTable, EachRunKeepsItsOwnColumnAndTheLatestResultIsShown) {
  BatchTable t;
  t.StoreMetrics(5, 0.25, 0.5);
  t.StoreSvdScores(5, 3, 4);
  t.StoreMetrics(6, 1, 2);
  t.StoreDiscriminantScore(7, -1.5);
  // The metrics of file 5 stay in their column when its SVD scores come.
  EXPECT_EQ(t.metrics.first[5], 0.25);
  EXPECT_EQ(t.svdScores.second[5], 4);
  const ByListNumber<double> first = t.FirstResults(), second = t.SecondResults();
  EXPECT_EQ(first[5], 3);
  EXPECT_EQ(second[5], 4);
  EXPECT_EQ(first[6], 1);
  EXPECT_EQ(second[6], 2);
  EXPECT_EQ(first[7], -1.5);
  EXPECT_EQ(second[7], 7);  // a discriminant score stands beside its list number
  EXPECT_EQ(first[600], 0);
}

}  // namespace
}  // namespace tl
