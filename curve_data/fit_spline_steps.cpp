// The spline half of FitCurve: the points it refuses (too few of them also as soon as the flow
// has read the raw table), the diagnostic listings on the screen and the printer, the sampled
// curve and the fit file.
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/fit_curve_steps.h"
#include "curve_data/fit_file.h"
#include "curve_data/spline_fit.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {
namespace {

// Turns the numbers into template values in the order given, so each listing row is a single call
// with a brace list of numbers.
std::string Using(std::string_view tmpl, std::initializer_list<console::Extended> numbers) {
  const std::vector<console::TemplateValue> values(numbers.begin(), numbers.end());
  return console::FormatTemplate(tmpl, values);
}

// A spline needs four points for its end cubics, and a width between every two of them.
bool RefuseUnfittablePoints(Run& run) {
  const SharedState& S = run.S;
  // A negative N, left by a table that could not be read, is refused here too and is reported as 0
  // points.
  if (S.N < 4) {
    AbandonTooFewPoints(run, S.N);
    return true;
  }
  // Every pair is compared, and the first clash by lowest first index is reported: if points 2 and
  // 5 both have X = 10, the message names 2 and 5 and the fit stops before any spline work.
  for (int first = 1; first < S.N; ++first) {
    for (int second = first + 1; second <= S.N; ++second) {
      if (S.X[first] != S.X[second]) continue;
      AbandonStep(run, {"***** Points " + std::to_string(first) + " and " + std::to_string(second) +
                            " of the translated table have the same X;",
                        "***** a curve cannot pass through both. Correct the .raw file."});
      return true;
    }
  }
  return false;
}

void ListTransformedPoints(Run& run, const SplineWork& w) {
  for (int I = 1; I <= w.N; ++I)
    run.con.printerLine(Using("###  X = ######.#####  Y = ######.#####",
                              {static_cast<float>(I), w.XT[I], w.YT[I]}));
}

void ListEndCubic(Run& run, const EndCubic& e, std::string_view curvatureTemplate,
                  std::initializer_list<double> curvatureAt, std::string_view ratioTemplate, float ratio) {
  console::Console& con = run.con;
  con.printLine(Using("A= ####.#########  B= ####.#######  C= ####.######  D=####.######", {e.A, e.B, e.C, e.D}));
  std::vector<console::TemplateValue> curvatures;
  // Each abscissa in the list gives one curvature of the end cubic, and these fill the template's
  // fields in order.
  for (double x : curvatureAt) curvatures.emplace_back(console::Extended{EndCurvature(e, x)});
  con.printLine(console::FormatTemplate(curvatureTemplate, curvatures));
  con.printLine(Using(ratioTemplate, {ratio}));
}

void ListEndConditions(Run& run, const SplineWork& w) {
  const EndCubic& f = w.first;
  ListEndCubic(run, f, "Y1''=####.######  Y2''=####.######", {f.X1, f.X2, f.X2, f.X3}, "J=####.####", w.J);
  const EndCubic& l = w.last;
  ListEndCubic(run, l, "YN-1''=####.######  YN''=####.######", {l.X3, l.X4}, "K=####.####", w.K);
}

void ListCubicCoefficients(Run& run, const SplineWork& w, const std::string& OUTDEV_S) {
  console::Console& con = run.con;
  con.printLine("'C' CUBIC COEFFICIENTS");
  // Any answer but exactly "S", lowercase included, sends the table to the printer; the heading
  // line and the closing key wait still go to the screen.
  const bool screen = OUTDEV_S == "S";
  const auto line = [&](const std::string& text) {
    if (screen) {
      con.printLine(text);
    } else {
      con.printerLine(text);
    }
  };
  line("CUBIC COEFFICIENTS");
  line(screen ? "  I        X^3                X^2              X^1            X^0"
              : "  I          X^3               X^2             X^1             X^0");
  line("---  -----------------  ---------------  --------------  -------------");
  const std::string_view row = screen ? " ###  ######.##########  ######.########  ######.#######  ######.######"
                                      : " ###  ######.#########  ######.########  ######.#######  ######.######";
  // There is one cubic per interval between neighbouring knots, so N points give N-1 rows.
  for (int II = 1; II <= w.N - 1; ++II)
    line(Using(row, {static_cast<console::Extended>(II), w.CU3[II], w.CU2[II], w.CU1[II], w.CU0[II]}));
  con.printLine();
  HitAnyKey(run);
}

void ListSampledCurve(Run& run, const CurveTable& V, const CurveTable& T, int NV) {
  run.con.printLine("'V' VT ARRAY");
  for (int I = 1; I <= NV; ++I)
    run.con.printLine(Using("###  V = ######.##  T = ########.##", {static_cast<float>(I), V[I], T[I]}));
  HitAnyKey(run);
}

// A division by zero or an overflow anywhere in the fit ends as an infinite or undefined sample.
bool FitFileValuesAreFinite(const CurveTable& V, const CurveTable& T) {
  // Covers indexes 0 to 768, the range the fit file writes, not only the NV samples that were
  // listed.
  for (int k = 0; k <= FIT_FILE_LAST_SAMPLE; ++k)
    if (!std::isfinite(V[k]) || !std::isfinite(T[k])) return false;
  return true;
}

}  // namespace

void AbandonTooFewPoints(Run& run, int16_t N) {
  // N of -1 or -2 becomes 0, so the message never shows a negative count.
  const int16_t points = std::max<int16_t>(N, 0);
  AbandonStep(run, {"***** A curve needs at least 4 points; the translated table holds " + std::to_string(points) + ".",
                    "***** Add points to the .raw file and create the Morvane again."});
}

void FitSplineHalf(Run& run) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  if (RefuseUnfittablePoints(run)) return;

  // The work record is held on the heap and freed on every return below.
  const auto work = std::make_unique<SplineWork>();
  SplineWork& w = *work;
  TransformPoints(S, w);
  if (S.DEBUGMODE == 1) ListTransformedPoints(run, w);
  // The debug listing above shows the points in their translated order; only after it are the
  // knots put in rising order.
  PutKnotsInRisingOrder(w);

  FindEndConditions(w);
  std::string OUTDEV_S;
  if (S.DEBUGMODE == 1) {
    ListEndConditions(run, w);
    // OUTDEV_S is asked for only in diagnostic mode, the only mode in which the coefficient
    // listing that reads it runs.
    OUTDEV_S = PromptInput(run, "  PRINT OUTPUT TO SCREEN (S) OR PRINTER (P) ? > ");
  }

  SolveSpline(w);
  IntervalCubics(w);
  if (S.DEBUGMODE == 1) ListCubicCoefficients(run, w, OUTDEV_S);

  // Sampled into copies, so that a refused fit leaves the curve of the last good one.
  CurveTable V = S.V, T = S.T;
  // NV is the count that the sampling reports and that the listing shows; the fit file still
  // writes every index from 0 to 768.
  const int16_t NV = SampleCurve(w, V, T);
  if (S.DEBUGMODE == 1) ListSampledCurve(run, V, T, NV);
  // This check runs before the copies replace S.V and S.T, so a refused fit leaves both the stored
  // curve and the existing fit file untouched.
  if (!FitFileValuesAreFinite(V, T)) {
    AbandonStep(run, {"***** The curve fit gives an infinite or undefined value for these points,",
                      "***** so no fit file was written. Only rare exact values of the first or the",
                      "***** last four points do this: adding or moving a point there avoids it."});
    return;
  }
  // Stored only once every sample is finite, because WriteFitFile reads its samples from S.V and
  // S.T.
  S.V = V;
  S.T = T;

  con.printLine();
  WriteFitFile(run);
}

}  // namespace morvane
