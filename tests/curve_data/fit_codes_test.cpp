// Tests of the fit's scale and offset codes: the worked instrument examples, the limits and
// the exits, each checked digit for digit together with the values the codes stand for.
#include "curve_data/fit_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using morvane::CodesExit;
using morvane::CodesWork;
using morvane::SharedState;

struct Fitted {
  SharedState S;
  morvane::PointExtremes extremes;
  CodesWork work;
};

Fitted Derive(const std::string& meter, const std::vector<std::pair<double, double>>& points) {
  Fitted f;
  f.S.METERTYPE_S = meter;
  f.S.N = static_cast<int16_t>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    f.S.X[i + 1] = points[i].first;
    f.S.Y[i + 1] = points[i].second;
  }
  f.extremes = morvane::FindExtremes(f.S);
  f.work = morvane::DeriveScaleCodes(f.S, f.extremes);
  return f;
}

struct CodesCase {
  const char* name;
  std::string meter;
  std::vector<std::pair<double, double>> points;
  CodesExit exit;
  // Expected codes; an empty text is a code the case does not reach.
  std::string SCALEINA, OFFSETINA, SCALEOUTA, OFFSETOUTA;
};

TEST(ScaleCodes, InstrumentExamplesGiveTheirCodesDigitForDigit) {
  const CodesCase cases[] = {
      {"dpm 0..1000 / 0..50000", "D", {{0, 0}, {1000, 50000}}, CodesExit::None,
       "49FFF6", "000000", "0C38", "0000"},
      {"weight meter with offsets", "W", {{100, 200}, {1100, 99999}}, CodesExit::None,
       "49FFF6", "80199A", "1860", "8020"},
      {"negative readings", "D", {{0, -20000}, {1000, -10000}}, CodesExit::None,
       "49FFF6", "000000", "0274", "7F64"},
      {"readings 0..99999", "D", {{0, 0}, {1000, 99999}}, CodesExit::None,
       "49FFF6", "000000", "186D", "0000"},
      {"largest accepted reading span", "D", {{0, -31022}, {1000, 99999}}, CodesExit::None,
       "49FFF6", "000000", "1FFF", ""},
      {"reading span one too many", "D", {{0, -31023}, {1000, 99999}},
       CodesExit::DisplayReadingTooLarge, "49FFF6", "000000", "", ""},
      {"counter carry into the integer digit", "C", {{0, 0}, {1000, 196557}}, CodesExit::None,
       "49FFF6", "000000", "3000", "0000"},
      {"counter output scale 16 refused", "C", {{0, 0}, {1000, 1048528}},
       CodesExit::DisplayReadingTooLarge, "49FFF6", "000000", "", ""},
      {"X span 65535000", "D", {{0, 0}, {65535000, 1000}}, CodesExit::None,
       "0186A0", "000000", "", ""},
      {"dpm scale just above its mantissa limit", "D", {{0, 0}, {6553.5325, 1000}},
       CodesExit::None, "3F423B", "000000", "", ""},
      {"counter scale just above its mantissa limit", "C", {{0, 0}, {6553.503, 1000}},
       CodesExit::None, "3F423F", "000000", "", ""},
      // Every X above the display range: XMIN stays at 99999 and the offset passes 2^20.
      {"input offset of 2^20 or more", "D", {{100000, 0}, {106000, 1000}}, CodesExit::None,
       "41AA96", "810A9D9", "", ""},
      {"output offset -32767", "D", {{0, 95.99853515625}, {1000, 103.99853515625}},
       CodesExit::None, "49FFF6", "000000", "0003", "FFFF"},
      // An offset beyond its code at the scale the span asks for: the finest coarser scale whose
      // offset fits.
      {"output offset of magnitude 32768: one 4096th coarser", "D",
       {{0, 96.00146484375}, {1000, 104.00146484375}}, CodesExit::None, "49FFF6", "000000", "0004", "E000"},
      {"35.0 to 42.0 degC from 4-20 mA", "D", {{4000, 350}, {20000, 420}}, CodesExit::None,
       "", "", "000B", "FF45"},
      {"a counter from 250000 to 260000", "C", {{4000, 250000}, {20000, 260000}}, CodesExit::None,
       "", "", "03D1", "FFF1"},
      {"readings from -1050.0 to -950.0", "W", {{4000, -10500}, {20000, -9500}}, CodesExit::None,
       "", "", "0149", "7FA9"},
      {"input scale too large", "D", {{0, 0}, {0.0001, 1000}}, CodesExit::InputScaleTooLarge,
       "", "", "", ""},
      {"input scale too small", "D", {{0, 0}, {1e9, 1000}}, CodesExit::InputScaleTooSmall,
       "", "", "", ""},
      {"no point lines", "D", {}, CodesExit::InputScaleTooSmall, "", "", "", ""},
      {"one point", "D", {{500, 7}}, CodesExit::ZeroXRange, "", "", "", ""},
      {"equal X values", "C", {{-3, 7}, {-3, 9}, {-3, 1}}, CodesExit::ZeroXRange, "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fitted f = Derive(c.meter, c.points);
    EXPECT_EQ(f.work.exit, c.exit);
    if (!c.SCALEINA.empty()) {
      EXPECT_EQ(f.S.SCALEINA_S, c.SCALEINA);
    }
    if (!c.OFFSETINA.empty()) {
      EXPECT_EQ(f.S.OFFSETINA_S, c.OFFSETINA);
    }
    if (!c.SCALEOUTA.empty()) {
      EXPECT_EQ(f.S.SCALEOUTA_S, c.SCALEOUTA);
    }
    if (!c.OFFSETOUTA.empty()) {
      EXPECT_EQ(f.S.OFFSETOUTA_S, c.OFFSETOUTA);
    }
  }
}

// Where a Counter table's readings lie once its output codes are formed, in output steps.
struct Placed {
  double lowest, highest;
};
Placed Place(const Fitted& f) {
  return {morvane::OutputSteps(f.extremes.YMIN, f.S.SCALEOUT, f.S.OFFSETOUT, 32),
          morvane::OutputSteps(f.extremes.YMAX, f.S.SCALEOUT, f.S.OFFSETOUT, 32)};
}

struct RoomCase {
  const char* name;
  double low, high;
  std::string SCALEOUTA, OFFSETOUTA;
  bool roomOf32Readings;  // the top reading keeps the room the scale is formed with
};

TEST(ScaleCodes, CounterCodesKeepEveryReadingWithinTheWords) {
  const RoomCase cases[] = {
      {"from 0: the codes as formed", 0, 999999, "F427", "0000", true},
      {"room of 3 steps: the codes as formed", 10, 500000, "7A14", "0000", false},
      {"the offset one unit lower, the lowest reading under half a step below 0", 242, 500242, "7A15", "8001",
       true},
      {"the scale raised by the fewest 4096ths", -730, 260000, "3FAD", "0006", true},
      {"too wide for that room: the first codes that hold every reading", -99999, 948201, "FFFF", "00C4", false},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Fitted f = Derive("C", {{0, c.low}, {1000, c.high}});
    ASSERT_EQ(f.work.exit, CodesExit::None);
    EXPECT_EQ(f.S.SCALEOUTA_S, c.SCALEOUTA);
    EXPECT_EQ(f.S.OFFSETOUTA_S, c.OFFSETOUTA);
    const Placed placed = Place(f);
    EXPECT_GE(placed.lowest, -0.5);
    EXPECT_LT(placed.highest, 65535.5);
    if (c.roomOf32Readings) {
      EXPECT_GE(65535 - placed.highest, 32 / f.S.SCALEOUT);
    }
  }
}

// Spanning 1048392 readings, close to the most the scale takes, the table has no codes that hold
// both ends: they stay as formed, and the optimization refuses the table.
TEST(ScaleCodes, ACounterSpanNoCodesCanHoldKeepsTheCodesAsFormed) {
  const Fitted f = Derive("C", {{0, -99999}, {1000, 948393}});
  ASSERT_EQ(f.work.exit, CodesExit::None);
  EXPECT_EQ(f.S.SCALEOUTA_S, "FFF8");
  EXPECT_EQ(f.S.OFFSETOUTA_S, "00C4");
  EXPECT_GE(Place(f).highest, 65535.5);
}

TEST(ScaleCodes, EncodedValuesCarryEverySinglePrecisionRounding) {
  const Fitted dpm = Derive("D", {{0, 0}, {1000, 50000}});
  EXPECT_EQ(dpm.work.SF, static_cast<float>(65535.0 / 1000.0));
  EXPECT_EQ(dpm.S.SCALEIN, 6.5535f);
  EXPECT_EQ(dpm.S.SCALEMUL, 10.0f);
  EXPECT_EQ(dpm.work.SCALEEXP, 4.0f);
  EXPECT_EQ(dpm.work.SCALEDIG, 655350.0f);
  EXPECT_EQ(dpm.S.SCALEOUT, 0.763671875f);
  EXPECT_EQ(dpm.S.OFFSETIN, 0.0f);
  EXPECT_EQ(dpm.S.OFFSETOUT, 0.0f);

  const Fitted weight = Derive("W", {{100, 200}, {1100, 99999}});
  EXPECT_EQ(weight.S.OFFSETIN, -6553.50048828125f);
  EXPECT_EQ(weight.S.SCALEOUT, 1.5234375f);
  EXPECT_EQ(weight.S.OFFSETOUT, -32.0f);

  const Fitted negative = Derive("D", {{0, -20000}, {1000, -10000}});
  EXPECT_EQ(negative.S.OFFSETOUT, 32612.0f);

  // Dividing by ten three times leaves the last bit of each rounding in the multiplier.
  const Fitted wide = Derive("D", {{0, 0}, {65535000, 1000}});
  EXPECT_EQ(wide.work.SCALEEXP, 0.0f);
  EXPECT_EQ(wide.S.SCALEMUL, 0.00099999993108212947845458984375f);
  EXPECT_NE(wide.S.SCALEMUL, 0.001f);

  const Fitted dpmEdge = Derive("D", {{0, 0}, {6553.5325, 1000}});
  EXPECT_EQ(dpmEdge.work.SF, 9.999950408935547f);
  EXPECT_EQ(dpmEdge.work.SCALEEXP, 3.0f);
  EXPECT_EQ(dpmEdge.work.SCALEDIG, 999995.0f);

  const Fitted counterEdge = Derive("C", {{0, 0}, {6553.503, 1000}});
  EXPECT_EQ(counterEdge.work.SF, 9.999995231628418f);
  EXPECT_EQ(counterEdge.work.SCALEDIG, 999999.0f);
  EXPECT_EQ(counterEdge.S.SCALEIN, 9.9999904632568359375f);
}

TEST(ScaleCodes, ExtremesStartFromTheDisplayRange) {
  // Every X above the display range: XMIN stays at the range, so one point is no zero range.
  const Fitted above = Derive("D", {{200000, 5}});
  EXPECT_EQ(above.extremes.XMIN, 99999.0);
  EXPECT_EQ(above.extremes.XMAX, 200000.0);
  EXPECT_NE(above.work.exit, CodesExit::ZeroXRange);

  const Fitted counter = Derive("C", {{-2000000, -1500000}});
  EXPECT_EQ(counter.extremes.XMAX, -999999.0);
  EXPECT_EQ(counter.extremes.YMAX, -999999.0);
  EXPECT_EQ(counter.extremes.XMIN, -2000000.0);

  const Fitted none = Derive("D", {});
  EXPECT_EQ(none.extremes.XMAX - none.extremes.XMIN, -2 * 99999.0);
}

TEST(ScaleCodes, ValuesSetBeforeAnExitStaySet) {
  const Fitted f = Derive("D", {{0, -31023}, {1000, 99999}});
  ASSERT_EQ(f.work.exit, CodesExit::DisplayReadingTooLarge);
  EXPECT_EQ(f.work.SOINT, 2.0f);
  EXPECT_EQ(f.work.SO4096, 0.0f);
  EXPECT_EQ(f.S.SCALEOUT, 2.0f);
  EXPECT_TRUE(f.S.SCALEOUTA_S.empty());

  // The extremes start from the display range, so the coarsest output scale holds the offset of
  // every table; extremes beyond it find no scale, and the refused offset is the one formed with
  // the scale their span asks for.
  SharedState S;
  S.METERTYPE_S = "D";
  const CodesWork offset = morvane::DeriveScaleCodes(S, {1000, 0, 300100, 300000});
  ASSERT_EQ(offset.exit, CodesExit::OutputOffsetTooLarge);
  EXPECT_EQ(S.SCALEOUTA_S, "0009");
  EXPECT_EQ(S.OFFSETOUT, -34133332.0f);
}

}  // namespace
