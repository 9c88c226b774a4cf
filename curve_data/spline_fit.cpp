// The fit's spline, end conditions, interval cubics and sampling. The digits of the fit file
// depend on the order and precision of every operation, so each is written out as it must run.
#include "curve_data/spline_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "console/numbers.h"
#include "curve_data/fit_codes.h"

namespace morvane {
namespace {

using console::Extended;

// The determinant of rows a, b, c over columns 2 to 4, each row given as its three entries,
// in the fixed order of evaluation that the end cubic's digits depend on.
double Det3(double a2, double a3, double a4, double b2, double b3, double b4, double c2, double c3,
            double c4) {
  return (((((a2 * b3) * c4 + (a3 * b4) * c2) + (a4 * b2) * c3) - (b3 * c2) * a4) - (a3 * b2) * c4) -
         (a2 * c3) * b4;
}

double Det3Rows(const EndCubic& e, int a, int b, int c) {
  const auto& M = e.M;
  return Det3(M[a][2], M[a][3], M[a][4], M[b][2], M[b][3], M[b][4], M[c][2], M[c][3], M[c][4]);
}

void LoadEndPoints(EndCubic& e, const SplineWork& w, int first) {
  e.X1 = w.XT[first];
  e.X2 = w.XT[first + 1];
  e.X3 = w.XT[first + 2];
  e.X4 = w.XT[first + 3];
  e.Y1 = w.YT[first];
  e.Y2 = w.YT[first + 1];
  e.Y3 = w.YT[first + 2];
  e.Y4 = w.YT[first + 3];
}

// Six times the change of slope at point II: the right side of the spline system's row II.
double SecondDifference(const SplineWork& w, int II) {
  const auto& YT = w.YT;
  const auto& H = w.H;
  return 6.0 * ((YT[II + 1] - YT[II]) / H[II] - (YT[II] - YT[II - 1]) / H[II - 1]);
}

// A whole-number power in extended precision; exact for the sample positions.
Extended ExtendedPower(Extended base, int exponent) {
  Extended result = 1;
  for (int i = 0; i < exponent; ++i) result = result * base;
  return result;
}

}  // namespace

void BuildEndSystem(EndCubic& e) {
  const double xs[5] = {0, e.X1, e.X2, e.X3, e.X4};
  const double ys[5] = {0, e.Y1, e.Y2, e.Y3, e.Y4};
  for (int i = 1; i <= 4; ++i) {
    e.M[i][1] = (xs[i] * xs[i]) * xs[i];
    e.M[i][2] = xs[i] * xs[i];
    e.M[i][3] = xs[i];
    e.M[i][4] = 1;
    e.R[i] = ys[i];
  }
}

void SolveEndCubic(EndCubic& e) {
  auto& M = e.M;
  auto& R = e.R;
  e.CF1 = Det3Rows(e, 2, 3, 4);
  e.CF2 = Det3Rows(e, 1, 3, 4);
  e.CF3 = Det3Rows(e, 1, 2, 4);
  e.CF4 = Det3Rows(e, 1, 2, 3);

  e.NUMA = ((e.CF1 * R[1] - e.CF2 * R[2]) + e.CF3 * R[3]) - e.CF4 * R[4];
  e.DETA = ((e.CF1 * M[1][1] - e.CF2 * M[2][1]) + e.CF3 * M[3][1]) - e.CF4 * M[4][1];
  e.A = e.NUMA / e.DETA;
  R[1] = R[1] - M[1][1] * e.A;
  R[2] = R[2] - M[2][1] * e.A;
  R[3] = R[3] - M[3][1] * e.A;

  e.NUMB = Det3(R[1], M[1][3], M[1][4], R[2], M[2][3], M[2][4], R[3], M[3][3], M[3][4]);
  e.DETB = e.CF4;
  e.B = e.NUMB / e.DETB;
  R[1] = R[1] - M[1][2] * e.B;
  R[2] = R[2] - M[2][2] * e.B;

  e.NUMC = M[2][4] * R[1] - M[1][4] * R[2];
  e.DETC = M[2][4] * M[1][3] - M[1][4] * M[2][3];
  e.C = e.NUMC / e.DETC;
  R[1] = R[1] - M[1][3] * e.C;
  e.D = R[1] / M[1][4];
}

double EndCurvature(const EndCubic& e, double x) { return (6.0 * e.A) * x + (e.B + e.B); }

float EndRatio(double atEnd, double atNeighbour) {
  if (atEnd == 0 && atNeighbour == 0) return 0;
  return static_cast<float>(atEnd / atNeighbour);
}

void TransformPoints(const SharedState& S, SplineWork& w) {
  w.N = S.N;
  const float LIM = IsFiveDigitMeter(S) ? 4.0f : 32.0f;
  for (int I = 1; I <= S.N; ++I) {
    w.XT[I] = static_cast<double>(S.OFFSETIN) +
              (S.X[I] * static_cast<double>(S.SCALEIN)) * static_cast<double>(S.SCALEMUL);
    w.YT[I] = static_cast<double>(LIM * S.OFFSETOUT) + S.Y[I] / static_cast<double>(S.SCALEOUT);
  }
}

void PutKnotsInRisingOrder(SplineWork& w) {
  const auto first = w.XT.begin() + 1, end = w.XT.begin() + 1 + w.N;
  if (w.N < 2 || !std::is_sorted(first, end, std::greater<>())) return;
  std::reverse(first, end);
  std::reverse(w.YT.begin() + 1, w.YT.begin() + 1 + w.N);
}

void FindEndConditions(SplineWork& w) {
  EndCubic& f = w.first;
  LoadEndPoints(f, w, 1);
  BuildEndSystem(f);
  SolveEndCubic(f);
  w.J = EndRatio(EndCurvature(f, f.X1), EndCurvature(f, f.X2));

  EndCubic& l = w.last;
  LoadEndPoints(l, w, w.N - 3);
  BuildEndSystem(l);
  SolveEndCubic(l);
  w.K = EndRatio(EndCurvature(l, l.X4), EndCurvature(l, l.X3));
}

void SolveSpline(SplineWork& w) {
  const int N = w.N;
  auto& H = w.H;
  auto& C = w.C;
  auto& D = w.D;
  auto& YDD = w.YDD;
  for (int II = 1; II <= N - 1; ++II) H[II] = w.XT[II + 1] - w.XT[II];
  // The end conditions YDD(1) = J YDD(2) and YDD(N) = K YDD(N - 1) folded into the end rows.
  C[2] = (H[2] + H[2]) + static_cast<double>(2.0f + w.J) * H[1];
  C[N - 1] = H[N - 1] * static_cast<double>(2.0f + w.K) + (H[N - 2] + H[N - 2]);
  for (int II = 3; II <= N - 2; ++II) C[II] = (H[II] + H[II - 1]) + (H[II] + H[II - 1]);
  for (int II = 2; II <= N - 1; ++II) D[II] = SecondDifference(w, II);
  // Where the end cubic's second derivative vanishes at the point next to the end, J (or K) is
  // infinite. Its limit holds YDD there at 0, which takes that row out of the elimination, and
  // leaves the end point's own YDD to that row: the spline stays one through every point.
  const bool heldAtSecond = !std::isfinite(w.J), heldAtLastButOne = !std::isfinite(w.K);
  const int firstRow = heldAtSecond ? 3 : 2;
  for (int II = firstRow; II <= N - 2; ++II) {
    C[II + 1] = C[II + 1] - (H[II] * H[II]) / C[II];
    D[II + 1] = D[II + 1] - (D[II] * H[II]) / C[II];
  }
  YDD[N - 1] = heldAtLastButOne ? 0.0 : D[N - 1] / C[N - 1];
  for (int II = N - 2; II >= firstRow; --II) YDD[II] = (D[II] - YDD[II + 1] * H[II]) / C[II];
  if (heldAtSecond) YDD[2] = 0.0;
  YDD[1] = heldAtSecond ? (SecondDifference(w, 2) - H[2] * YDD[3]) / H[1] : YDD[2] * static_cast<double>(w.J);
  YDD[N] = heldAtLastButOne ? (SecondDifference(w, N - 1) - H[N - 2] * YDD[N - 2]) / H[N - 1]
                            : YDD[N - 1] * static_cast<double>(w.K);
}

void IntervalCubics(SplineWork& w) {
  for (int II = 1; II <= w.N - 1; ++II) {
    const double x0 = w.XT[II], x1 = w.XT[II + 1];
    const double y0 = w.YT[II], y1 = w.YT[II + 1];
    const double m0 = w.YDD[II], m1 = w.YDD[II + 1];
    const double h = w.H[II];
    w.CU3[II] = (m1 - m0) / (6.0 * h);
    w.CU2[II] = -(m1 * x0 - m0 * x1) / (h + h);
    w.CU1[II] = (((y1 - y0) - (m1 - m0) * ((h * h) / 6.0)) - (((m0 * x1) * x1 - (m1 * x0) * x0) / 2.0)) / h;
    w.CU0[II] = (((y0 * x1 - y1 * x0) + (m1 * x0 - m0 * x1) * ((h * h) / 6.0)) -
                 ((((m1 * x0) * x0) * x0 - ((m0 * x1) * x1) * x1) / 6.0)) /
                h;
  }
}

double EvaluateInterval(const SplineWork& w, int II, double XV) {
  const Extended x = XV;
  Extended sum = static_cast<Extended>(w.CU3[II]) * ExtendedPower(x, 3) +
                 static_cast<Extended>(w.CU2[II]) * ExtendedPower(x, 2);
  sum = sum + static_cast<Extended>(w.CU1[II] * XV);
  sum = sum + static_cast<Extended>(w.CU0[II]);
  return static_cast<double>(sum);
}

int16_t SampleCurve(const SplineWork& w, CurveTable& V, CurveTable& T) {
  const int N = w.N;
  int II = 1;
  const float VSTEP = 128.0f;
  float VIDX = 0.0f, VCNT = 0.0f, VPOS = 0.0f;
  for (;;) {
    const double XV = VPOS;
    const double YV = EvaluateInterval(w, II, XV);
    const int index = static_cast<int>(VIDX);
    V[index] = VPOS;
    T[index] = static_cast<float>(YV);
    VPOS = VPOS + VSTEP;
    VIDX = VIDX + 1.0f;
    if (index == CURVE_BOUND) return CURVE_BOUND;
    if (VPOS <= static_cast<float>(w.XT[II + 1])) continue;
    if (II == N - 1) {
      VCNT = VCNT + 1.0f;
      if (VCNT < 256.0f) continue;
      return static_cast<int16_t>(VIDX - 1.0f);
    }
    // One sample late: the interval changes only past the position just evaluated.
    while (!(w.XT[II + 1] > XV)) {
      II = II + 1;
      if (II == N) {
        II = N - 1;
        break;
      }
    }
  }
}

}  // namespace morvane
