// Shape distances between all pairs of a sample (k x 2 x n, as in gpa.h):
// from each specimen's preshape (centred, unit centroid size), the
// Riemannian distance rho = acos |<z_i, z_j>| in complex notation, the full
// Procrustes distance sin rho and the partial one sqrt(2 (1 - cos rho)).
#pragma once
#include <vector>

#include "multivariate/gpa.h"

namespace tl {

enum class DistanceType { kFull, kPartial, kRiemannian };

// Each specimen's preshape, x then y (2k doubles a specimen). The
// coordinates are first divided by a power of two near the largest, so
// that squares neither overflow nor underflow (exact, and the preshape does
// not depend on it).
std::vector<double> Preshapes(const SampleView& sample, const ForPieces& pieces = {});

// The distance of two preshapes of k landmarks (as Preshapes gives them).
double PreshapeDistance(const double* a, const double* b, int k, DistanceType type);

// The n (n - 1) / 2 distances in the order of R's `dist`: pairs (i, j),
// i > j, by j then i. The sample must have no SampleProblem.
std::vector<double> ProcrustesDistances(const SampleView& sample, DistanceType type,
                                        const ForPieces& pieces = {});

}  // namespace tl
