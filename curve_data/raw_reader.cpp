// The raw-input-table reader: two numeric fields of every usable line into X$() and Y$().
// 8-bit and UTF-8 files are read line by line, UTF-16 files code unit by code unit.
#include <algorithm>
#include <optional>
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

struct Point {
  std::string X_S, Y_S;
};

// The point of one line, if it is usable: not empty after its leading spaces, not a comment,
// and holding both fields.
std::optional<Point> PointOfLine(std::string TXT_S, int16_t XCOL, int16_t YCOL) {
  TXT_S.erase(0, std::min(TXT_S.find_first_not_of(' '), TXT_S.size()));  // spaces only; tabs stay
  if (TXT_S.empty() || TXT_S[0] == '\'') return std::nullopt;
  Point point{NumericField(TXT_S, XCOL), NumericField(TXT_S, YCOL)};
  if (point.X_S.empty() || point.Y_S.empty()) return std::nullopt;
  return point;
}

// The lines of file 1 in the detected encoding, one at a time.
class TableLines {
 public:
  TableLines(Run& run, int16_t ENC, bool lineMode) : run_(run), ENC_(ENC), lineMode_(lineMode) {}

  // The next line, or nothing once the input is exhausted.
  std::optional<std::string> Next() {
    if (ended_) return std::nullopt;
    if (lineMode_) {
      if (run_.con.atEnd(1)) return std::nullopt;
      return run_.con.inputLine(1);
    }
    WideLine line = ReadWideLine(run_, ENC_);
    if (line.exhausted) return std::nullopt;
    ended_ = line.last;
    return std::move(line.TXT_S);
  }

 private:
  Run& run_;
  const int16_t ENC_;
  const bool lineMode_;
  bool ended_ = false;  // the last line of a UTF-16 file has been given
};

}  // namespace

void ReadRawFile(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL) {
  SharedState& S = run.S;
  S.N = 0;
  S.CUTOFFX_S.clear();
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
  TableLines lines(run, ENC, lineMode);
  while (const std::optional<std::string> TXT_S = lines.Next()) {
    std::optional<Point> point = PointOfLine(*TXT_S, XCOL, YCOL);
    if (!point) continue;
    // One usable line beyond the limit is enough to know the table was cut; it is not kept.
    if (S.N == MAXPTS) {
      S.CUTOFFX_S = S.X_S[S.N];
      break;
    }
    ++S.N;
    S.X_S[S.N] = std::move(point->X_S);
    S.Y_S[S.N] = std::move(point->Y_S);
  }
  run.con.close(1);
}

}  // namespace morvane
