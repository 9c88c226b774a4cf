// The simulation: the instrument's reading at every input point through the finished
// segments, on the screen in pages of 20 and in the simulation file (.sim).
#include <array>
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

void SIM(Run& run, const SegmentState& L) {
  console::Console& con = run.con;
  const SharedState& S = run.S;
  con.newLine();
  con.printLine(MARGIN_S + "--- Creating meter simulated readings at input data points ---");
  con.newLine();
  // The codes are those the optimization read from the fit file as it started: the segments
  // were cut, and the parameter words are packed, for the same codes.
  const DecodedCodes codes = DecodeCodes(S);
  con.close(1);
  con.open(1, S.BASEFILE_S + ".sim", console::FileMode::Output);
  con.clearScreen();
  con.newLine();
  // A failed write ends the listing too: its pages would wait for keys with nothing to gain.
  for (int I = 1; I <= S.NPTS && !con.stepFailed(); ++I) {
    const float XM = InputScalePosition(codes, S.X[I]);
    const int16_t SIMSEG = SegmentAt(L, XM);
    const float TFIT = SegmentModel(L, SIMSEG, XM, S.T[Ix(L.SEGSTART[SIMSEG])], S.T[Ix(L.SEGEND[SIMSEG])]);
    const float YR = MeterReading(S, codes, TFIT);
    // The point's input value, as the translation had it before it made counts of it.
    const float XX = static_cast<float>((S.X[I] - static_cast<double>(S.OFFSET)) / static_cast<double>(S.SCALE));
    const std::array<console::TemplateValue, 5> values{Extended(I), Extended(XX), Extended(S.Y[I]), Extended(YR),
                                                       Extended(static_cast<double>(YR) - S.Y[I])};
    con.print(MARGIN_S);
    con.printUsing(SIM_TEMPLATE, values);
    con.newLine();
    con.writeLine(1, console::FormatTemplate(" " + std::string(SIM_TEMPLATE), values));
    if (I % 20 == 0 && I != S.NPTS) {
      // The lines so far go to the file before the page waits, so that a file that cannot be
      // written ends the listing here.
      con.flush(1);
      if (con.stepFailed()) break;
      con.newLine();
      con.printLine(std::string(34, ' ') + "--- More ---");
      con.print(MARGIN_S + "Hit any key to continue");
      run.S.KEY_S = GetKey(run);
      con.newLine();
      con.newLine();
    }
  }
  con.close(1);
}

}  // namespace morvane
