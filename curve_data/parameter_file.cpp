// The parameter file (.prm): scales, offsets, curvature scale, curvature values, segment
// lengths and boundary values packed into 42 hexadecimal words on two lines.
#include <array>
#include <cmath>
#include <string>

#include "console/console.h"
#include "curve_data/segment_state.h"

namespace morvane {

void PRM(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  SharedState& S = run.S;
  PackWords(S, L);
  S.PRMLINE1_S = "";
  S.PRMLINE2_S = "";
  for (int i = 1; i <= 21; ++i) {
    if (S.DEBUGMODE == 1) {
      const std::array<console::TemplateValue, 2> pair{L.P_S[i], L.P_S[i + 21]};
      con.printUsing("\\  \\         \\  \\", pair);
      con.newLine();
    }
    S.PRMLINE1_S = L.P_S[i] + S.PRMLINE1_S.str();
    S.PRMLINE2_S = L.P_S[i + 21] + S.PRMLINE2_S.str();
  }
  con.newLine();
  L.FILENAME_S = S.BASEFILE_S + ".prm";
  con.close(1);
  con.open(1, L.FILENAME_S, console::FileMode::Output);
  con.writeLine(1, S.PRMLINE1_S);
  con.writeLine(1, S.PRMLINE2_S);
  con.close(1);
}

}  // namespace morvane
