// The fit file: written whole each time, CR LF line ends, one sample line per index 0 to 768.
// The columns are what the segment optimization's item reader takes the numbers from.
#include "curve_data/fit_file.h"

#include <array>

#include "console/console.h"

namespace morvane {

std::string FitFileSampleLine(float k, float V, float T) {
  const std::array<console::TemplateValue, 3> values{console::Extended{k}, console::Extended{V},
                                                     console::Extended{T}};
  return console::FormatTemplate("###  ###### ############.#### ", values);
}

void WriteFitFile(Run& run) {
  SharedState& S = run.S;
  console::Console& con = run.con;
  const std::string FILENAME_S = S.BASEFILE_S + ".vtb";
  con.close(1);
  con.open(1, FILENAME_S, console::FileMode::Output);
  con.writeLine(1, S.SCALEINA_S);
  con.writeLine(1, S.OFFSETINA_S);
  con.writeLine(1, S.SCALEOUTA_S);
  con.writeLine(1, S.OFFSETOUTA_S);
  for (int I = 0; I <= FIT_FILE_LAST_SAMPLE; ++I)
    con.writeLine(1, FitFileSampleLine(static_cast<float>(I), S.V[I], S.T[I]));
  con.close(1);
}

}  // namespace morvane
