// The parameter file to the last character for curves made only of exact arithmetic, as an
// independent step-by-step computation in the same precisions gives it: every precision and
// order of evaluation of the table build, search, passes and packing shows in these words.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "curve_data/curve_data.h"
#include "tests/curve_data/fit_file_fixture.h"
#include "tests/support/test_run.h"

namespace morvane {
namespace {

// V-shaped: 60000 at both ends of the input scale and 30000 at its midpoint, with one corner
// there.
double Kink(double p) { return 30000 + 60000 * std::fabs(p / 65536 - 0.5); }
double Ramp(double p) {
  const double s = p / 65536;
  return s < 0.4 ? 0 : s > 0.4 + 56.0 / 512 ? 65000 : (s - 0.4) * 512 / 56 * 65000;
}
// Rises from 1000 at position 0 to 61000 at 65536, flat at the start and steepest at the end.
double Cubic(double p) {
  const double s = p / 65536;
  return 1000 + 60000 * s * s * s;
}
// With s from -0.5 to 0.5, the ends give 60000 - 56250 ∓ 2500, so 1250 at position 0 and 6250 at
// 65536, near 60000 in the middle.
double Quartic(double p) {
  const double s = p / 65536 - 0.5;
  return 60000 - 900000 * s * s * s * s + 5000 * s;
}
// Three straight pieces that meet, with corners at 0.3 (6000) and 0.6 (6000 + 27000 = 33000).
double Corners(double p) {
  const double s = p / 65536;
  return s < 0.3 ? 20000 * s : s < 0.6 ? 6000 + 90000 * (s - 0.3) : 33000 + 10000 * (s - 0.6);
}
// From 500 at position 0 to 64500 at 65536.
double Parabola(double p) {
  const double s = p / 65536;
  return 500 + 64000 * s * s;
}

// line1 and line2 are the two CR LF lines expected in pump.prm; each line1 ends with 49FFF6, the
// input scale code WriteFitFile writes by default.
struct ExactCase {
  const char* name;
  double (*curve)(double);
  const char* line1;
  const char* line2;
};

TEST(OptimizeSegmentsExactTest, WritesTheParameterWordsToTheLastCharacter) {
  const ExactCase cases[] = {
      {"one pass", Bend, "4455554445535555455522221F1D1B191F1F1F1311210E0C0A081B04020081220000100000000049FFF6",
       "E62ADEF6D7C3C95FBB03ACB39E73975B9048893C7B396D5569E25C2D4EA1414434192D9820C1142707D0"},
      {"a kink: halving", Kink, "87651111111111111111000000000000000000000000000000000000000001000000100000000049FFF6",
       "EA607530AFC8CD14DBBADCA4DD8FDE79DF64E04EE138E223E30DE3F7E4E2E5CCE6B7E7A1E88BE976EA60"},
      {"a ramp: a search that gives up, then one that repeats its criteria", Ramp,
       "811221111112234123677CF87C7C7C7C7C7C7C7C7C7C7C7C7C007C7C7C7C8F7C0000100000000049FFF6",
       "FDE8FDE8FA47F136DF13CCF0C3DFBACDB1BCA8AB9F999688846572424DFC057100000000000000000000"},
      {"a cubic: a new curvature scale", Cubic,
       "44444444555555555555A6A9ACAFB1B4B7BA00162C42586E849AB0C6DCF282FD0000100000000049FFF6",
       "EE48D8FDC506B25AA0EB90B1819F73AA66C950113D202D9F2134178810440B0F07920574045D03F703E8"},
      {"a quartic: bounds retries", Quartic,
       "44444555556555544444907C6A5A4AF79A521F00081F529AF74A5A6A7C90080B0000100000000049FFF6",
       "186A49CC721F928DAC2DC000D9DFE699EB55EBEFEAFBE846E53ADE0DCEE2B2939D8782AF6108377C04E2"},
      {"corners: a repeating search", Corners,
       "8134713465331111111137B437373700373737373737373737373737373782370000100000000049FFF6",
       "948080F880157A976F9A17B6173215F9138809C404E203AA0271022301D50187013900EA009C004E0000"},
      {"a parabola: halving", Parabola,
       "55555555555555533322000000000000000000000000000000EAEAEAF6F681FA0000100000000049FFF6",
       "FBF4DDAEC15CA6FE8E94781E639C510E407431CE251C1A5E11940ABE05DC02EE02810233020401F801F4"},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestRun t({"x"});
    t.S.METER_S = "DPM";
    t.S.BASEFILE_S = "pump";
    // The fit file and the 20 points come from the same curve, so the points lie on the sampled
    // curve.
    WriteFitFile("pump", c.curve);
    SetPointsOnCurve(t.S, 20, c.curve);
    t.h.runToEnd([&] { OptimizeSegments(t.run); });
    // Stops the case before the file comparison if the run has emptied the base name.
    ASSERT_EQ(t.S.BASEFILE_S, "pump");
    EXPECT_EQ(ScratchDirectory::read("pump.prm"), std::string(c.line1) + "\r\n" + c.line2 + "\r\n");
  }
}

}  // namespace
}  // namespace morvane
