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

void SIM(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  SharedState& S = run.S;
  con.newLine();
  con.printLine(MARGIN_S + "--- Creating meter simulated readings at input data points ---");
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
  // A failed write ends the listing too: its pages would wait for keys with nothing to gain.
  for (int I = 1; I <= S.N && !con.stepFailed(); ++I) {
    L.XM = InputScalePosition(S, S.X[I]);
    L.SIMSEG = SegmentAt(L, L.XM);
    L.TFIT = SegmentModel(L, L.SIMSEG, L.XM, S.T[Ix(L.SEGSTART[L.SIMSEG])], S.T[Ix(L.SEGEND[L.SIMSEG])]);
    L.YR = MeterReading(S, L.TFIT);
    L.XX[I] = static_cast<float>((S.X[I] - static_cast<double>(S.OFFSET)) / static_cast<double>(S.SCALE));
    const std::array<console::TemplateValue, 5> values{Extended(I), Extended(L.XX[I]), Extended(S.Y[I]),
                                                       Extended(L.YR),
                                                       Extended(static_cast<double>(L.YR) - S.Y[I])};
    con.print(MARGIN_S);
    con.printUsing(SIM_TEMPLATE, values);
    con.newLine();
    con.writeLine(1, console::FormatTemplate(" " + std::string(SIM_TEMPLATE), values));
    if (I % 20 == 0 && I != S.N) {
      // The lines so far go to the file before the page waits, so that a file that cannot be
      // written ends the listing here.
      con.flush(1);
      if (con.stepFailed()) break;
      con.newLine();
      con.printLine(std::string(34, ' ') + "--- More ---");
      con.print(MARGIN_S + "Hit any key to continue");
      S.KEY_S = GetKey(run);
      con.newLine();
      con.newLine();
    }
  }
  con.close(1);
}

}  // namespace morvane
