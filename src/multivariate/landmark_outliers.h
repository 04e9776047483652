// The check for digitizing errors: landmarks whose residual from the
// superimposition is far beyond what that landmark shows over the sample,
// and the pairs of flagged landmarks of one specimen whose exchange would
// explain them (landmarks swapped in digitizing).
#pragma once
#include <vector>

#include "multivariate/gpa.h"

namespace tl {

struct LandmarkFlag {
  int specimen = 0;      // 0-based
  int landmark = 0;      // 0-based
  double residual = 0;   // its residual length
  double score = 0;      // (residual - median) / scale; infinite when the scale is 0
  int swappedWith = -1;  // the landmark it is likely swapped with, or -1
};

struct LandmarkSpread {
  double median = 0;  // median residual of the landmark
  double scale = 0;   // 1.4826 times the median absolute deviation
};

struct OutlierReport {
  std::vector<LandmarkSpread> spread;  // per landmark
  std::vector<LandmarkFlag> flags;     // by score, highest first
};

// Landmark j of specimen i is flagged when its residual exceeds
// median_j + cutoff * scale_j and, in any case, exceeds median_j by more
// than 1e-6 of the mean shape's centroid size (all that is asked when
// scale_j is 0; otherwise it matters only for spreads of rounding). `gpa` is the
// superimposition of `sample` by `method`. For each specimen, among the
// pairs of its flagged landmarks, the one whose exchange brings both within
// the cutoff after the specimen is fitted again onto the mean (by the same
// method) is named a swap; of several such pairs, the one whose larger
// score after the exchange is the smallest.
// `residuals` (k x n) are the superimposition's where it wrote them apart
// (GpaOptions::residualsOut), else gpa.residuals.
OutlierReport FindLandmarkOutliers(const SampleView& sample, const GpaResult& gpa, GpaMethod method,
                                   double cutoff, const double* residuals = nullptr);

}  // namespace tl
