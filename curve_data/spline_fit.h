// The fit's spline: points moved onto the instrument's scales, the end conditions from the
// cubics through the first and last four points, the spline, its interval cubics and samples.
#pragma once

#include <array>
#include <cstdint>

#include "shared/shared_state.h"

namespace morvane {

// The 4 x 4 system of a cubic through four points and its solution y = A x^3 + B x^2 + C x + D.
// M[i][j] is the entry of row i and column j (1 to 4), R[i] the right side of row i.
struct EndCubic {
  double X1 = 0, X2 = 0, X3 = 0, X4 = 0, Y1 = 0, Y2 = 0, Y3 = 0, Y4 = 0;
  std::array<std::array<double, 5>, 5> M{};
  std::array<double, 5> R{};
  double CF1 = 0, CF2 = 0, CF3 = 0, CF4 = 0;
  double NUMA = 0, DETA = 0, NUMB = 0, DETB = 0, NUMC = 0, DETC = 0;
  double A = 0, B = 0, C = 0, D = 0;
};

// Sets M and R from X1..X4 and Y1..Y4.
void BuildEndSystem(EndCubic& e);
// Solves for A, B, C, D (cofactors for A, elimination for the rest), changing R[1..3].
void SolveEndCubic(EndCubic& e);
// The cubic's second derivative at x: (6 A) x + 2 B.
double EndCurvature(const EndCubic& e, double x);
// An end condition: the second derivative at the end point over that at its neighbour, in
// single precision. Where both are 0 the end is straight, and its condition is the natural
// end, 0, in place of 0/0.
float EndRatio(double atEnd, double atNeighbour);

// Everything the spline half of the fit works on, for points 1 to N.
struct SplineWork {
  using PointTable = std::array<double, MAXPTS + 1>;
  int16_t N = 0;
  PointTable XT{}, YT{};          // the points on the input scale and in output steps
  EndCubic first, last;           // the cubics through the first and the last four points
  float J = 0, K = 0;             // second-derivative ratios at the start and at the end
  PointTable H{}, C{}, D{}, YDD{};
  PointTable CU3{}, CU2{}, CU1{}, CU0{};  // interval II's cubic in powers of the position
};

// XT(I) and YT(I) for I = 1 to N from X(), Y() and the scale and offset values.
void TransformPoints(const SharedState& S, SplineWork& w);
// The spline runs through its knots from the start of the input range. A falling calibration
// (the measurement value at the low X above the one at the high X) turns the points, which come
// in rising order of X, into falling order on the input scale: they are then taken from the last.
void PutKnotsInRisingOrder(SplineWork& w);
// The two end cubics and J and K; needs N of at least 4.
void FindEndConditions(SplineWork& w);
// YDD(1) to YDD(N) of the spline under the end conditions J and K; an infinite one is taken at
// its limit, which holds YDD at the point next to that end at 0.
void SolveSpline(SplineWork& w);
// CU3 to CU0 of every interval 1 to N - 1.
void IntervalCubics(SplineWork& w);
// The value of interval II's cubic at XV, as the sampling evaluates it.
double EvaluateInterval(const SplineWork& w, int II, double XV);

using CurveTable = std::array<float, CURVE_BOUND + 1>;

// Samples the spline every 128 steps into V and T, changing to the next interval one sample
// late, and on for 256 samples past the last point; returns NV, the index of the last sample.
// Entries above NV keep what they held. Stops at the tables' last entry should the points
// reach that far.
int16_t SampleCurve(const SplineWork& w, CurveTable& V, CurveTable& T);

}  // namespace morvane
