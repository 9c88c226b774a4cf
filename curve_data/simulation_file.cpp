// The simulation: the instrument's reading at every input point through the finished
// segments, on the screen in pages of 20 and in the simulation file (.sim).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "console/console.h"
#include "curve_data/segment_state.h"
#include "shared/prompts.h"

namespace morvane {

namespace {

using console::Extended;

constexpr std::string_view SIM_TEMPLATE =
    "###  X=#######.#####  Y=#######.#####  YC=#######.#####  Y ERR=#####.#####";

}  // namespace

void SIM(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  SharedState& S = run.S;
  con.newLine();
  con.printLine(S.MARGIN_S + "--- Creating meter simulated readings at input data points ---");
  con.close(1);
  con.open(1, S.BASEFILE_S + ".vtb", console::FileMode::Input);
  S.SCALEINA_S = con.inputItem(1);
  S.OFFSETINA_S = con.inputItem(1);
  S.SCALEOUTA_S = con.inputItem(1);
  S.OFFSETOUTA_S = con.inputItem(1);
  con.close(1);
  con.newLine();
  con.open(1, S.BASEFILE_S + ".sim", console::FileMode::Output);
  const DecodedCodes codes = DecodeCodes(S);
  S.SCALEIN = codes.SCALEIN;
  S.SCALEMUL = codes.SCALEMUL;
  S.OFFSETIN = codes.OFFSETIN;
  S.SCALEOUT = codes.SCALEOUT;
  S.OFFSETOUT = codes.OFFSETOUT;
  S.N = S.NPTS;
  con.clearScreen();
  con.newLine();
  for (int I = 1; I <= S.N; ++I) {
    L.XM = InputScalePosition(S, S.X[I]);
    // A point beyond segment 20 extends the segment of the point before it; a first point
    // beyond it extends segment 20.
    if (const int16_t s = SegmentAt(L, L.XM)) {
      L.SIMSEG = s;
    } else if (L.SIMSEG == 0) {
      L.SIMSEG = SEGMENTS;
    }
    L.TFIT = SegmentModel(L, L.SIMSEG, L.XM, S.T[Ix(L.SEGSTART[L.SIMSEG])], S.T[Ix(L.SEGEND[L.SIMSEG])]);
    L.YR = MeterReading(S, L.TFIT);
    L.XX[I] = static_cast<float>((S.X[I] - static_cast<double>(S.OFFSET)) / static_cast<double>(S.SCALE));
    const std::array<console::TemplateValue, 5> values{Extended(I), Extended(L.XX[I]), Extended(S.Y[I]),
                                                       Extended(L.YR),
                                                       Extended(static_cast<double>(L.YR) - S.Y[I])};
    con.print(S.MARGIN_S);
    con.printUsing(SIM_TEMPLATE, values);
    con.newLine();
    con.writeLine(1, console::FormatTemplate(" " + std::string(SIM_TEMPLATE), values));
    if (I % 20 == 0 && I != S.N) {
      con.newLine();
      con.printLine(std::string(34, ' ') + "--- More ---");
      con.print(S.MARGIN_S + "Hit any key to continue");
      S.KEY_S = GetKey(run);
      con.newLine();
      con.newLine();
    }
  }
  con.close(1);
}

namespace {

std::string Plain(float value) {
  std::string text = console::ShortText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The input value (as the user's table gives it) at an input-scale position.
float InputValueAt(const SharedState& S, float XM) {
  const double counts = (static_cast<double>(XM) - static_cast<double>(S.OFFSETIN)) /
                        ((static_cast<double>(S.SCALEIN) * 0.00001) * static_cast<double>(S.SCALEMUL));
  return static_cast<float>((counts - static_cast<double>(S.OFFSET)) / static_cast<double>(S.SCALE));
}

}  // namespace

// A boundary value written as FFFF (or 0000) moves the instrument's chords away from the
// simulated ones: tell where, and by how much, once the simulation is on the screen.
void WarnCappedBoundaries(Run& run, const SegmentState& L) {
  const SharedState& S = run.S;
  const SampledCurve& T = S.T;
  auto boundary = [&](int k) { return k == 0 ? L.SEGSTART[1] : L.SEGEND[k]; };
  float low = 0, high = 0;
  bool any = false;
  for (int s = 1; s <= SEGMENTS; ++s) {
    if (!BoundaryCapped(T, boundary(s - 1)) && !BoundaryCapped(T, boundary(s))) continue;
    if (!any) low = 128.0f * L.SEGSTART[s];
    high = 128.0f * L.SEGEND[s];
    any = true;
  }
  if (!any || S.NPTS < 1) return;
  float tableLow = InputScalePosition(S, S.X[1]), tableHigh = tableLow;
  for (int I = 2; I <= S.NPTS; ++I) {
    tableLow = std::min(tableLow, InputScalePosition(S, S.X[I]));
    tableHigh = std::max(tableHigh, InputScalePosition(S, S.X[I]));
  }
  low = std::max(low, tableLow);
  high = std::min(high, tableHigh);
  if (low > high) return;  // the table's inputs never reach the changed chords

  // The chords change linearly, so the largest difference lies at an end of the range or at
  // a capped boundary inside it.
  std::vector<float> candidates{low, high};
  for (int k = 0; k <= SEGMENTS; ++k) {
    const float at = 128.0f * boundary(k);
    if (BoundaryCapped(T, boundary(k)) && at > low && at < high) candidates.push_back(at);
  }
  struct Reading {
    float XM, simulated, instrument;
    float difference() const { return std::fabs(instrument - simulated); }
  };
  auto readingAt = [&](float XM) {
    int s = SegmentAt(L, XM);
    if (s == 0) s = SEGMENTS;
    const float a = L.SEGSTART[s], b = L.SEGEND[s];
    return Reading{XM, MeterReading(S, SegmentModel(L, s, XM, T[Ix(a)], T[Ix(b)])),
                   MeterReading(S, SegmentModel(L, s, XM, CappedCurveValue(T, a), CappedCurveValue(T, b)))};
  };
  Reading worst = readingAt(candidates.front());
  for (float XM : candidates) {
    if (const Reading r = readingAt(XM); r.difference() > worst.difference()) worst = r;
  }
  float inputLow = InputValueAt(S, low), inputHigh = InputValueAt(S, high);
  if (inputLow > inputHigh) std::swap(inputLow, inputHigh);

  console::Console& con = run.con;
  const std::string& margin = S.MARGIN_S;
  con.beep();
  con.newLine();
  con.printLine(margin + "***** The curve leaves the range 0000 to FFFF of the segment boundary");
  con.printLine(margin + "***** values, and the " + S.METER_S + " stores the nearest limit instead.");
  con.printLine(margin + "***** Its readings differ from the simulation for inputs from " + Plain(inputLow));
  con.printLine(margin + "***** to " + Plain(inputHigh) + ", by as much as " + Plain(worst.difference()) +
                " (at input " + Plain(InputValueAt(S, worst.XM)) + ":");
  con.printLine(margin + "***** " + Plain(worst.instrument) + " instead of " + Plain(worst.simulated) + ").");
  HitAnyKey(run);
}

}  // namespace morvane
