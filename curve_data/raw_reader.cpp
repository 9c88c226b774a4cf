// The raw-input-table reader: two numeric fields of every usable line into X$() and Y$().
// 8-bit and UTF-8 files are read line by line, UTF-16 files code unit by code unit.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/numeric_fields.h"
#include "curve_data/raw_reader.h"
#include "shared/guarded_open.h"

namespace morvane {

namespace {

// One line of a UTF-16 file; runs of CR and LF between lines count as one line end.
struct WideLine {
  std::string TXT_S;
  bool exhausted = false;  // no character was left before the line
  bool last = false;       // the file ended inside the line
};

WideLine ReadWideLine(Run& run, int16_t ENC) {
  WideLine line;
  int16_t c = ReadWideChar(run, ENC);
  while (c == 13 || c == 10) c = ReadWideChar(run, ENC);
  if (c == -1) {
    line.exhausted = true;
    return line;
  }
  while (c != -1 && c != 13 && c != 10) {
    line.TXT_S += static_cast<char>(c);
    c = ReadWideChar(run, ENC);
  }
  line.last = c == -1;
  return line;
}

// Takes the point of one line, if it is usable: not empty after its leading spaces, not a
// comment, and holding both fields.
void TakePoint(Run& run, std::string TXT_S, int16_t XCOL, int16_t YCOL) {
  TXT_S.erase(0, std::min(TXT_S.find_first_not_of(' '), TXT_S.size()));  // spaces only; tabs stay
  if (TXT_S.empty() || TXT_S[0] == '\'') return;
  std::string xText = NumericField(TXT_S, XCOL);
  std::string yText = NumericField(TXT_S, YCOL);
  if (xText.empty() || yText.empty()) return;
  SharedState& S = run.S;
  ++S.N;
  S.X_S[S.N] = std::move(xText);
  S.Y_S[S.N] = std::move(yText);
}

}  // namespace

void ReadRawFile(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL) {
  SharedState& S = run.S;
  S.N = 0;
  const int16_t ENC = DetectTextEncoding(run, FILE_S);
  if (ENC < 0) {
    S.N = -1;
    return;
  }
  const bool lineMode = ENC == S.ENC8BIT || ENC == S.ENCUTF8BOM;
  run.con.close(1);
  OpenGuarded(run, 1, FILE_S, lineMode ? console::FileMode::Input : console::FileMode::Binary);
  if (S.ERRFLAG != 0) {
    S.N = -2;
    return;
  }
  const int16_t MAXPTS = std::min<int16_t>(S.MAXPTS, MAXPTS_BOUND);
  while (S.N < MAXPTS) {
    if (lineMode) {
      if (run.con.atEnd(1)) break;
      TakePoint(run, run.con.inputLine(1), XCOL, YCOL);
    } else {
      WideLine line = ReadWideLine(run, ENC);
      if (line.exhausted) break;
      TakePoint(run, std::move(line.TXT_S), XCOL, YCOL);
      if (line.last) break;
    }
  }
  run.con.close(1);
}

}  // namespace morvane
