// Tests of the fit's spline: the end cubics, the spline solve against an independent solver,
// the interval each sample is taken from (one sample late) and the 256-sample tail.
#include "curve_data/spline_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using morvane::CurveTable;
using morvane::SplineWork;

std::unique_ptr<SplineWork> WorkWithKnots(const std::vector<double>& xs, const std::vector<double>& ys) {
  auto w = std::make_unique<SplineWork>();
  w->N = static_cast<int16_t>(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    w->XT[i + 1] = xs[i];
    w->YT[i + 1] = ys.empty() ? 0.0 : ys[i];
  }
  return w;
}

void Fit(SplineWork& w) {
  morvane::FindEndConditions(w);
  morvane::SolveSpline(w);
  morvane::IntervalCubics(w);
}

// ---- Four points on one cubic ----

struct Cubic {
  double a, b, c, d;
  double operator()(double x) const { return ((a * x + b) * x + c) * x + d; }
  double curvature(double x) const { return 6 * a * x + 2 * b; }
};

TEST(EndCubic, FourPointsOnOneCubicGiveItsCoefficientsAndCurvatureRatios) {
  const Cubic cubic{2e-10, -3e-5, 0.7, 100};
  const std::vector<double> xs{0, 20000, 45000, 65535};
  std::vector<double> ys;
  for (double x : xs) ys.push_back(cubic(x));
  auto w = WorkWithKnots(xs, ys);
  Fit(*w);

  for (const morvane::EndCubic* e : {&w->first, &w->last}) {
    EXPECT_NEAR(e->A, cubic.a, 1e-6 * std::fabs(cubic.a));
    EXPECT_NEAR(e->B, cubic.b, 1e-6 * std::fabs(cubic.b));
    EXPECT_NEAR(e->C, cubic.c, 1e-6 * std::fabs(cubic.c));
    EXPECT_NEAR(e->D, cubic.d, 1e-6 * std::fabs(cubic.d));
  }
  // With exactly four points the first and the last end cubic are one and the same.
  EXPECT_EQ(w->first.A, w->last.A);
  EXPECT_EQ(w->first.D, w->last.D);
  EXPECT_NEAR(w->J, cubic.curvature(xs[0]) / cubic.curvature(xs[1]), 1e-5);
  EXPECT_NEAR(w->K, cubic.curvature(xs[3]) / cubic.curvature(xs[2]), 1e-5);

  // The cubic itself is the spline under those end conditions, and the samples show it,
  // also where the last interval is extrapolated.
  CurveTable V{}, T{};
  const int NV = morvane::SampleCurve(*w, V, T);
  EXPECT_EQ(NV, 766);
  for (int k = 0; k <= NV; ++k) {
    EXPECT_EQ(V[k], 128.0f * static_cast<float>(k));
    EXPECT_NEAR(T[k], cubic(128.0 * k), 1e-3 + 1e-6 * std::fabs(cubic(128.0 * k))) << k;
  }
}

TEST(EndCubic, SolvesInTheStatedOrderOfEvaluation) {
  // Integer points keep every step exact, so the solve must hit the cubic exactly.
  morvane::EndCubic e;
  e.X1 = 1, e.X2 = 2, e.X3 = 3, e.X4 = 5;
  const Cubic cubic{1, -2, 3, 4};
  e.Y1 = cubic(1), e.Y2 = cubic(2), e.Y3 = cubic(3), e.Y4 = cubic(5);
  morvane::BuildEndSystem(e);
  EXPECT_EQ(e.M[4][1], 125.0);
  EXPECT_EQ(e.M[4][2], 25.0);
  EXPECT_EQ(e.M[4][3], 5.0);
  EXPECT_EQ(e.M[4][4], 1.0);
  EXPECT_EQ(e.R[4], cubic(5));
  morvane::SolveEndCubic(e);
  EXPECT_EQ(e.A, 1.0);
  EXPECT_EQ(e.B, -2.0);
  EXPECT_EQ(e.C, 3.0);
  EXPECT_EQ(e.D, 4.0);
  EXPECT_EQ(e.DETB, e.CF4);
  EXPECT_EQ(e.R[4], cubic(5));  // the fourth right side is left as it was
}

// Straight ends have no curvature at either point, so their ratio is 0/0: such an end is the
// natural end (no curvature at the end point). A curvature of 0 at the neighbour alone still
// gives an infinite ratio, which the spline takes at its limit.
TEST(EndCubic, AStraightEndIsANaturalEnd) {
  // Small whole numbers keep every step exact, as in a table of exactly straight points.
  const std::vector<double> xs{0, 1, 2, 3, 4, 6};
  std::vector<double> ys;
  for (double x : xs) ys.push_back(50 * x + 7);
  auto w = WorkWithKnots(xs, ys);
  Fit(*w);
  EXPECT_EQ(w->J, 0.0f);
  EXPECT_EQ(w->K, 0.0f);
  for (int II = 1; II < w->N; ++II) {
    EXPECT_EQ(w->CU3[II], 0.0) << II;
    EXPECT_EQ(w->CU2[II], 0.0) << II;
  }

  EXPECT_EQ(morvane::EndRatio(0, 0), 0.0f);
  EXPECT_EQ(morvane::EndRatio(0, 3), 0.0f);
  EXPECT_EQ(morvane::EndRatio(3, 6), 0.5f);
  EXPECT_TRUE(std::isinf(morvane::EndRatio(3, 0)));
}

// Three equally spaced points on a line at either end: the end cubic through the first four
// (0, 0) (1, 10) (2, 20) (3, 36) has no curvature at point 2, and the one through the last four
// (2, 20) (3, 36) (4, 58) (5, 80) none at point 5, so J and K are infinite. The spline is then
// the limit of the spline under ever larger J and K: no curvature at points 2 and 5, and the end
// points' curvature from the first and last rows of the system.
TEST(SplineSystem, AnInfiniteEndConditionIsTakenAtItsLimit) {
  auto w = WorkWithKnots({0, 1, 2, 3, 4, 5}, {0, 10, 20, 36, 58, 80});
  Fit(*w);
  ASSERT_TRUE(std::isinf(w->J));
  ASSERT_TRUE(std::isinf(w->K));
  EXPECT_EQ(w->YDD[2], 0.0);
  EXPECT_EQ(w->YDD[5], 0.0);

  auto nearLimit = WorkWithKnots({0, 1, 2, 3, 4, 5}, {0, 10, 20, 36, 58, 80});
  nearLimit->J = 1e9f;
  nearLimit->K = -1e9f;
  morvane::SolveSpline(*nearLimit);
  for (int I = 1; I <= w->N; ++I) {
    ASSERT_TRUE(std::isfinite(w->YDD[I])) << I;
    EXPECT_NEAR(w->YDD[I], nearLimit->YDD[I], 1e-6) << I;
  }
  // Each interval's cubic still meets the points at both its ends.
  for (int II = 1; II < w->N; ++II) {
    EXPECT_NEAR(morvane::EvaluateInterval(*w, II, w->XT[II]), w->YT[II], 1e-9) << II;
    EXPECT_NEAR(morvane::EvaluateInterval(*w, II, w->XT[II + 1]), w->YT[II + 1], 1e-9) << II;
  }
}

// A finite condition, however large, is used as it is.
TEST(SplineSystem, AFiniteEndConditionIsUsedAsItIs) {
  auto w = WorkWithKnots({0, 1, 2, 3, 4, 5}, {0, 10, 20, 36, 58, 80});
  w->J = 1e9f;
  w->K = 3.0f;
  morvane::SolveSpline(*w);
  EXPECT_NE(w->YDD[2], 0.0);
  EXPECT_EQ(w->YDD[1], w->YDD[2] * 1e9);
  EXPECT_EQ(w->YDD[6], w->YDD[5] * 3.0);
}

// A falling calibration brings the points in falling order of the input scale; the spline takes
// them from the last, each with its own value. Rising points stay as they are.
TEST(SplineSystem, KnotsInFallingOrderAreTakenFromTheLast) {
  auto falling = WorkWithKnots({65535, 40000, 1000, 0}, {10, 20, 30, 40});
  morvane::PutKnotsInRisingOrder(*falling);
  const std::vector<double> xs{0, 1000, 40000, 65535}, ys{40, 30, 20, 10};
  for (int I = 1; I <= 4; ++I) {
    EXPECT_EQ(falling->XT[I], xs[static_cast<std::size_t>(I - 1)]) << I;
    EXPECT_EQ(falling->YT[I], ys[static_cast<std::size_t>(I - 1)]) << I;
  }
  auto rising = WorkWithKnots(xs, ys);
  morvane::PutKnotsInRisingOrder(*rising);
  EXPECT_EQ(rising->XT[1], 0);
  EXPECT_EQ(rising->YT[1], 40);
}

// ---- Which interval each sample is taken from ----

// Every interval's cubic is the constant 1000 times its number, so a sample shows its interval.
std::vector<int> IntervalsOfSamples(const std::vector<double>& knots, int count) {
  auto w = WorkWithKnots(knots, {});
  for (int II = 1; II < w->N; ++II) w->CU0[II] = 1000.0 * II;
  CurveTable V{}, T{};
  morvane::SampleCurve(*w, V, T);
  std::vector<int> intervals;
  for (int k = 0; k < count; ++k) intervals.push_back(static_cast<int>(T[k] / 1000.0f));
  return intervals;
}

TEST(Sampling, ChangesIntervalOneSampleLate) {
  struct Case {
    const char* name;
    std::vector<double> knots;
    std::vector<int> intervals;  // of samples 0, 128, 256, ...
  };
  const Case cases[] = {
      // A knot on a sample position: 384 is the last of interval 1, 512 the first of interval 2.
      {"knot on a sample", {0, 384, 1000, 65535}, {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},
      // A knot at 300: 384 lies beyond it and still takes interval 1.
      {"knot between samples", {0, 300, 1000, 65535}, {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3}},
      // Two knots between 256 and 384: interval 2 is jumped over.
      {"two knots between samples", {0, 300, 350, 1000, 65535}, {1, 1, 1, 1, 3, 3, 3, 3, 3, 4, 4}},
      // A first point after 0: the samples before it extrapolate interval 1.
      {"first point after zero", {200, 700, 1000, 65535}, {1, 1, 1, 1, 1, 1, 1, 2, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IntervalsOfSamples(c.knots, static_cast<int>(c.intervals.size())), c.intervals);
  }
}

TEST(Sampling, TailHoldsTheSamplesCountedPastTheLastPoint) {
  struct Case {
    double lastButOne;
    int NV;
    int lastOfIntervalBefore;  // the last sample taken from interval N - 2
  };
  const Case cases[] = {
      {65280, 766, 510},  // counting starts at sample 511
      {65400, 767, 511},  // 65408 still extrapolates interval N - 2
      {65450, 768, 512},  // 65408 and 65536 both still take interval N - 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastButOne);
    auto w = WorkWithKnots({0, 30000, c.lastButOne, 65535}, {});
    for (int II = 1; II < w->N; ++II) w->CU0[II] = 1000.0 * II;
    CurveTable V{}, T{};
    V.fill(-1.0f);
    T.fill(-7.0f);
    const int NV = morvane::SampleCurve(*w, V, T);
    EXPECT_EQ(NV, c.NV);
    EXPECT_EQ(T[c.lastOfIntervalBefore], 2000.0f);
    EXPECT_EQ(T[c.lastOfIntervalBefore + 1], 3000.0f);
    EXPECT_EQ(T[NV], 3000.0f);
    for (int k = 0; k <= NV; ++k) ASSERT_EQ(V[k], 128.0f * static_cast<float>(k)) << k;
    // Entries above NV keep what they held.
    for (int k = NV + 1; k <= morvane::CURVE_BOUND; ++k) {
      ASSERT_EQ(V[k], -1.0f) << k;
      ASSERT_EQ(T[k], -7.0f) << k;
    }
  }
}

TEST(Sampling, StopsAtTheLastEntryOfTheTables) {
  auto w = WorkWithKnots({0, 1000, 2000, 200000}, {});
  CurveTable V{}, T{};
  EXPECT_EQ(morvane::SampleCurve(*w, V, T), morvane::CURVE_BOUND);
  EXPECT_EQ(V[morvane::CURVE_BOUND], 128.0f * morvane::CURVE_BOUND);
}

// ---- The sampled curve against an independent spline ----

// Second derivatives of the spline with m(1) = J m(2) and m(N) = K m(N - 1), by dense
// elimination with partial pivoting in extended precision.
std::vector<long double> IndependentSecondDerivatives(const std::vector<long double>& x,
                                                      const std::vector<long double>& y, float J, float K) {
  const std::size_t n = x.size();
  if (n < 2 || y.size() != n) return {};  // the end rows below need two knots at least
  std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0));
  a[0][0] = 1, a[0][1] = -static_cast<long double>(J);
  a[n - 1][n - 1] = 1, a[n - 1][n - 2] = -static_cast<long double>(K);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const long double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    a[i][i - 1] = h0;
    a[i][i] = 2 * (h0 + h1);
    a[i][i + 1] = h1;
    a[i][n] = 6 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
  }
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == col) continue;
      const long double f = a[r][col] / a[col][col];
      for (std::size_t c = col; c <= n; ++c) a[r][c] -= f * a[col][c];
    }
  }
  std::vector<long double> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = a[i][n] / a[i][i];
  return m;
}

// Second derivative at x of the cubic through four points, from divided differences.
long double CubicCurvature(const long double* x, const long double* y, long double at) {
  const long double f01 = (y[1] - y[0]) / (x[1] - x[0]), f12 = (y[2] - y[1]) / (x[2] - x[1]),
                    f23 = (y[3] - y[2]) / (x[3] - x[2]);
  const long double f012 = (f12 - f01) / (x[2] - x[0]), f123 = (f23 - f12) / (x[3] - x[1]);
  const long double f0123 = (f123 - f012) / (x[3] - x[0]);
  return 2 * f012 + 2 * f0123 * (3 * at - x[0] - x[1] - x[2]);
}

TEST(Sampling, MatchesAnIndependentEvaluationOfTheSameSpline) {
  std::vector<long double> x, y;
  for (double knot : {0.0, 1800.0, 4100.0, 7000.0, 11000.0, 15500.0, 21000.0, 26500.0, 33000.0, 39000.0, 45500.0,
                      51000.0, 56000.0, 60500.0, 63800.0, 65535.0}) {
    x.push_back(knot);
    y.push_back(20000.0L * std::sqrt((knot + 3000.0L) / 68535.0L) + 1500.0L * std::sin(knot / 9000.0L));
  }
  const std::size_t n = x.size();
  auto w = WorkWithKnots(std::vector<double>(x.begin(), x.end()), std::vector<double>(y.begin(), y.end()));
  Fit(*w);

  const float J = static_cast<float>(CubicCurvature(&x[0], &y[0], x[0]) / CubicCurvature(&x[0], &y[0], x[1]));
  const float K = static_cast<float>(CubicCurvature(&x[n - 4], &y[n - 4], x[n - 1]) /
                                     CubicCurvature(&x[n - 4], &y[n - 4], x[n - 2]));
  EXPECT_NEAR(w->J, J, 1e-6 * std::fabs(J));
  EXPECT_NEAR(w->K, K, 1e-6 * std::fabs(K));
  const std::vector<long double> m = IndependentSecondDerivatives(x, y, w->J, w->K);

  CurveTable V{}, T{};
  const int NV = morvane::SampleCurve(*w, V, T);
  ASSERT_EQ(NV, 766);
  for (int k = 0; k <= NV; ++k) {
    const long double p = 128.0L * k;
    // Each sample belongs to the interval that holds the position of the sample before it.
    std::size_t i = 0;
    while (i + 2 < n && x[i + 1] <= p - 128) ++i;
    const long double h = x[i + 1] - x[i], left = x[i + 1] - p, right = p - x[i];
    const long double expected = m[i] * left * left * left / (6 * h) + m[i + 1] * right * right * right / (6 * h) +
                                 (y[i] / h - m[i] * h / 6) * left + (y[i + 1] / h - m[i + 1] * h / 6) * right;
    // Within two units in the last place of a single-precision sample.
    const double tolerance = 1e-4 + 2.4e-7 * std::fabs(static_cast<double>(expected));
    EXPECT_NEAR(T[k], static_cast<double>(expected), tolerance) << k;
  }
}

}  // namespace
