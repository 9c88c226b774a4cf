// Tests of FitCurve as the create flow runs it: the translated table read back, the fit file
// byte for byte and read back as the segment optimization reads it, every exit and refusal,
// and the diagnostic listings on the screen and the printer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/headless.h"
#include "console/numbers.h"
#include "curve_data/curve_data.h"
#include "curve_data/fit_file.h"
#include "tests/support/scratch_directory.h"

namespace {

using morvane::SharedState;
using Points = std::vector<std::pair<double, double>>;

// A translated table as the translation writes it: scale, offset, then one line per point.
std::string TranslatedTable(const Points& points) {
  std::string table = " 2500\r\n 0\r\n";
  int j = 0;
  for (const auto& [x, y] : points) {
    char line[80];
    std::snprintf(line, sizeof line, "%3d   %14.6f  %7.10g\r\n", ++j, x, y);
    table += line;
  }
  return table;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

constexpr float kUntouched = -12345.0f;

struct FitRun {
  ScratchDirectory scratch;
  SharedState S;
  console::HeadlessConsole h;
  std::optional<int> ended;

  FitRun(const std::string& meter, const std::vector<std::string>& keys) : h(keys) {
    S.METERTYPE_S = meter;
    S.BASEFILE_S = "T";
    S.V.fill(kUntouched);
    S.T.fill(kUntouched);
  }
  void fit() {
    morvane::Run run{S, h.con};
    ended = h.runToEnd([&] { morvane::FitCurve(run); });
  }
  bool screenHas(const std::string& row) const {
    for (const std::string& r : h.rows())
      if (r == row) return true;
    return false;
  }
};

// A smooth table over 10000 counts; its last interval is wide, so 256 samples follow sample 510.
Points SmoothTable() {
  Points points;
  for (double x : {0.0, 700.0, 1500.0, 2600.0, 3800.0, 5000.0, 6100.0, 7300.0, 8400.0, 9300.0, 10000.0})
    points.emplace_back(x, std::round(40000.0 * x / 10000.0 + 8000.0 * std::sin(x / 3000.0)));
  return points;
}

TEST(FitCurve, WritesTheFitFileLineByLineWithCrLf) {
  FitRun r("D", {});
  ScratchDirectory::write("T.num", TranslatedTable(SmoothTable()));
  r.fit();
  ASSERT_FALSE(r.ended.has_value());
  EXPECT_EQ(r.S.BASEFILE_S, "T");
  EXPECT_EQ(r.S.N, 11);
  EXPECT_EQ(r.S.NPTS, 11);
  EXPECT_EQ(r.S.X[11], 10000.0);
  EXPECT_EQ(r.S.Y[11], 40000.0 + std::round(8000.0 * std::sin(10000.0 / 3000.0)));
  EXPECT_EQ(r.h.beeps(), 0);
  EXPECT_EQ(r.h.row(2), std::string(35, ' ') + "Fit Curve");
  EXPECT_TRUE(r.screenHas("   --- Curve-fitting in progress ---"));
  EXPECT_TRUE(r.screenHas("   The input data source for curve fitting is the translated file T.num"));

  const std::vector<std::string> lines = Lines(ScratchDirectory::read("T.vtb"));
  ASSERT_EQ(lines.size(), 773u);
  EXPECT_EQ(lines[0], r.S.SCALEINA_S);
  EXPECT_EQ(lines[1], r.S.OFFSETINA_S);
  EXPECT_EQ(lines[2], r.S.SCALEOUTA_S);
  EXPECT_EQ(lines[3], r.S.OFFSETOUTA_S);
  EXPECT_EQ(lines[0], "39FFF6");
  for (int k = 0; k <= 768; ++k) {
    ASSERT_EQ(lines[4 + k], morvane::FitFileSampleLine(static_cast<float>(k), r.S.V[k], r.S.T[k])) << k;
    if (k <= 766) {
      ASSERT_EQ(r.S.V[k], 128.0f * static_cast<float>(k)) << k;
    }
  }
  // Sampling stopped at 766: lines 767 and 768 carry what V() and T() held before.
  EXPECT_EQ(lines[4 + 767], "767  -12345       -12345.0000 ");
  EXPECT_EQ(lines[4 + 768], "768  -12345       -12345.0000 ");
  // The curve passes through the points: sample 0 is the first point at position 0.
  EXPECT_NEAR(r.S.T[0], 0.0, 0.01);
}

TEST(FitCurve, FitFileReadsBackThroughTheItemRulesOfTheNextStep) {
  FitRun r("W", {});
  ScratchDirectory::write("T.num", TranslatedTable(SmoothTable()));
  r.fit();
  ASSERT_EQ(r.S.BASEFILE_S, "T");

  console::Console& con = r.h.con;
  con.open(1, "T.vtb", console::FileMode::Input);
  EXPECT_EQ(con.inputItem(1), r.S.SCALEINA_S);
  EXPECT_EQ(con.inputItem(1), r.S.OFFSETINA_S);
  EXPECT_EQ(con.inputItem(1), r.S.SCALEOUTA_S);
  EXPECT_EQ(con.inputItem(1), r.S.OFFSETOUTA_S);
  for (int k = 0; k <= 768; ++k) {
    const std::string item = con.inputItem(1);
    const auto characters = [&](std::size_t from, std::size_t to) {
      return from > item.size() ? std::string() : item.substr(from - 1, to - from + 1);
    };
    const float V = static_cast<float>(console::TextToNumber(characters(6, 11)));
    const float T = static_cast<float>(console::TextToNumber(characters(13, 29)));
    ASSERT_EQ(V, r.S.V[k]) << k;
    // T comes back as printed, to four decimals.
    ASSERT_NEAR(T, r.S.T[k], 0.00005 + 1.2e-7 * std::fabs(r.S.T[k])) << k;
  }
  EXPECT_TRUE(con.atEnd(1));
  con.close(1);
}

// Every exit waits for a key and empties BASEFILE$, so flow C never goes on to build a
// parameter file from an earlier fit file.
TEST(FitCurve, ExitsAndRefusalsWriteNoFitFileAndAbandonTheFlow) {
  struct Case {
    const char* name;
    std::string meter;
    std::optional<Points> table;  // none: no translated table on disk
    std::string message;  // a screen row
  };
  Points tooMany;
  for (int i = 0; i <= 240; ++i) tooMany.emplace_back(100.0 * i, 7.0 * i);
  // The first four points on y = 12 x^2 - 5 x^3: its second derivative at point 1 is -4 times
  // that at point 2, so J = -4, and over two equal steps the first pivot of the spline system is
  // 0. X on 65535 counts and an output scale of 0.5 keep every step exact.
  const Points zeroPivot{{0, 0}, {1, 7}, {2, 8}, {3, -27}, {65535, 32698}};
  const Case cases[] = {
      {"no translated table", "D", std::nullopt,
       "   ***** The file T.num was not successfully created"},
      {"zero X range", "D", Points{{500, 7}},
       "   ***** Division by zero error. Hit any key to return to menu."},
      {"input scale too large", "D", Points{{0, 0}, {0.0001, 1000}},
       "   ***** Input scaling factor too large for this system."},
      {"input scale too small", "C", Points{},
       "   ***** Input scaling factor too small for this system."},
      {"display reading, DPM", "D", Points{{0, -31023}, {1000, 99999}},
       "   ***** Display reading cannot exceed 99999"},
      {"display reading, counter", "C", Points{{0, 0}, {1000, 1048528}},
       "   ***** Display reading cannot exceed 999,999"},
      {"three points", "D", Points{{0, 0}, {500, 300}, {1000, 1000}},
       "   ***** A curve needs at least 4 points; the translated table holds 3."},
      {"two points with the same X", "D", Points{{0, 0}, {300, 10}, {600, 40}, {600, 41}, {1000, 90}},
       "   ***** Points 3 and 4 of the translated table have the same X;"},
      {"infinite or undefined samples", "D", zeroPivot,
       "   ***** The curve fit gives an infinite or undefined value for these points,"},
      {"more points than the tables hold", "D", tooMany,
       "   ***** The file T.num holds more than 240 points;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FitRun r(c.meter, {"{SPACE}"});
    if (c.table) ScratchDirectory::write("T.num", TranslatedTable(*c.table));
    ScratchDirectory::write("T.vtb", "earlier fit\r\n");
    r.fit();
    EXPECT_FALSE(r.ended.has_value()) << "waited for a key it was not given";
    EXPECT_FALSE(r.h.scriptRanOut());
    EXPECT_EQ(r.S.BASEFILE_S, "");
    EXPECT_TRUE(r.screenHas(c.message)) << r.h.transcript();
    EXPECT_GE(r.h.beeps(), 1);
    EXPECT_EQ(ScratchDirectory::read("T.vtb"), "earlier fit\r\n");
    EXPECT_EQ(r.S.T[0], kUntouched);
    EXPECT_EQ(r.S.V[768], kUntouched);
  }
}

TEST(FitCurve, DiagnosticListingsGoToTheScreenAndThePrinter) {
  for (const std::string outdev : {"S", "P"}) {
    SCOPED_TRACE(outdev);
    FitRun r("D", {outdev, "{SPACE}", "{SPACE}"});
    r.S.DEBUGMODE = 1;
    ScratchDirectory::write("T.num", TranslatedTable(SmoothTable()));
    r.fit();
    ASSERT_FALSE(r.ended.has_value());
    EXPECT_FALSE(r.h.scriptRanOut());
    EXPECT_EQ(r.S.BASEFILE_S, "T");
    r.h.clock().advance(11);  // the printer finishes a page 10 s after its last line
    r.h.con.print("");

    const std::string screens = r.h.transcript();
    for (const std::string& shown : std::vector<std::string>{"XMAX, XMIN, YMAX, YMIN", " 10000         0             38475         0",
                              "SCALEINA$ (1ST CHAR = SCALEMUL, REST = MAGNITUDE)      39FFF6",
                              "OFFSETINA$ (1ST CHAR = SIGN, REST = MAGNITUDE)         000000",
                              "SCALEOUTA$ (1ST CHAR = INTEGER VALUE, REST = FRACTION) 0967",
                              "OFFSETOUTA$ (2'S CPL)                                  0000", "J=",
                              "K=", "  PRINT OUTPUT TO SCREEN (S) OR PRINTER (P) ? > " + outdev,
                              "'C' CUBIC COEFFICIENTS", "766  V =  98048.00  T =    78470.07"})
      EXPECT_NE(screens.find(shown), std::string::npos) << shown;

    std::vector<std::string> printed;
    for (const auto& page : r.h.printedPages()) printed.insert(printed.end(), page.begin(), page.end());
    ASSERT_GE(printed.size(), 11u);
    EXPECT_EQ(printed[0].substr(0, 9), "  1  X = ");
    EXPECT_EQ(printed[10].substr(0, 9), " 11  X = ");
    const bool coefficientsPrinted = printed.size() > 11;
    EXPECT_EQ(coefficientsPrinted, outdev == "P");
    if (coefficientsPrinted) {
      EXPECT_EQ(printed[11], "CUBIC COEFFICIENTS");
      EXPECT_EQ(printed[12], "  I          X^3               X^2             X^1             X^0");
      EXPECT_EQ(printed.size(), 11u + 3u + 10u);
    } else {
      EXPECT_NE(screens.find("  I        X^3                X^2              X^1            X^0"), std::string::npos);
    }
  }
}

}  // namespace
