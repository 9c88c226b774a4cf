// The raw-input-table reader: two readings of every usable line, for the run's X$() and Y$()
// or for a caller that keeps them to itself.
// 8-bit and UTF-8 files are read line by line, UTF-16 files code unit by code unit.
#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/raw_reader.h"
#include "curve_data/table_readings.h"
#include "shared/guarded_open.h"

namespace morvane {

namespace {

// Counts line ends as the platform reads them: CR, LF, CR LF and LF CR each end one line.
class LineEndCount {
 public:
  void Add(int16_t c) {
    if (c == 13 || c == 10) {
      if (unpaired_ != 0 && c != unpaired_) {
        unpaired_ = 0;
        return;
      }
      ++ends_;
    }
    unpaired_ = c == 13 || c == 10 ? c : 0;
  }
  int64_t Ends() const { return ends_; }

 private:
  int64_t ends_ = 0;
  int16_t unpaired_ = 0;  // the CR or LF just counted, which the other one would complete
};

struct TableLine {
  std::string TXT_S;
  int64_t number = 0;  // from 1
};

// The lines of file 1 in the detected encoding, one at a time, each cut one character beyond
// LONGEST_LINE.
class TableLines {
 public:
  TableLines(Run& run, int16_t ENC, bool lineMode) : run_(run), ENC_(ENC), lineMode_(lineMode) {}

  // The next line, or nothing once the input is exhausted.
  std::optional<TableLine> Next() {
    if (lineMode_) {
      if (run_.con.atEnd(1)) return std::nullopt;
      return TableLine{run_.con.inputLine(1, LONGEST_LINE), ++linesRead_};
    }
    return NextWide();
  }

  // Line mode: the line of a byte 26 that ended the file with text still after it, else 0.
  int64_t EndMarkLine() { return lineMode_ ? run_.con.endMarkLine(1) : 0; }

 private:
  // A run of CR and LF characters between two lines is one line end to the reader, so empty
  // lines vanish, but each of its line ends still counts for the line numbers.
  std::optional<TableLine> NextWide() {
    if (ended_) return std::nullopt;
    int16_t c = ReadWideChar(run_, ENC_);
    for (; c == 13 || c == 10; c = ReadWideChar(run_, ENC_)) wideEnds_.Add(c);
    if (c == -1) return std::nullopt;
    TableLine line{{}, wideEnds_.Ends() + 1};
    for (; c != -1 && c != 13 && c != 10 && line.TXT_S.size() <= LONGEST_LINE; c = ReadWideChar(run_, ENC_)) {
      line.TXT_S += static_cast<char>(c);
      wideEnds_.Add(c);
    }
    wideEnds_.Add(c);
    ended_ = c == -1;
    return line;
  }

  Run& run_;
  const int16_t ENC_;
  const bool lineMode_;
  int64_t linesRead_ = 0;
  LineEndCount wideEnds_;
  bool ended_ = false;  // the last line of a UTF-16 file has been given
};

struct Point {
  TableReading X, Y;
};

// The point of one line, if it is usable: not empty after its leading spaces, not a comment,
// and holding both readings.
std::optional<Point> PointOfLine(std::string TXT_S, int16_t XCOL, int16_t YCOL) {
  TXT_S.erase(0, std::min(TXT_S.find_first_not_of(' '), TXT_S.size()));  // spaces only; tabs stay
  if (TXT_S.empty() || TXT_S[0] == '\'') return std::nullopt;
  std::vector<TableReading> readings = ReadingsOfLine(TXT_S);
  const auto has = [&](int16_t F) { return F >= 1 && static_cast<size_t>(F) <= readings.size(); };
  if (!has(XCOL) || !has(YCOL)) return std::nullopt;
  return Point{readings[static_cast<size_t>(XCOL - 1)], readings[static_cast<size_t>(YCOL - 1)]};
}

// A point's reading kept as written is refused later; the reading's fault names the cause.
void NoteFault(TablePoints& table, ReadingFault fault) {
  if (fault == ReadingFault::DecimalMarks) table.DECIMALMARKS = true;
  if (fault == ReadingFault::WideExponent) table.WIDEEXPONENT = true;
}

}  // namespace

TablePoints ReadTablePoints(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL) {
  const SharedState& S = run.S;
  TablePoints table;
  const int16_t ENC = DetectTextEncoding(run, FILE_S);
  if (ENC < 0) {
    table.N = -1;
    return table;
  }
  const bool lineMode = ENC == ENC8BIT || ENC == ENCUTF8BOM;
  run.con.close(1);
  OpenGuarded(run, 1, FILE_S, lineMode ? console::FileMode::Input : console::FileMode::Binary);
  if (S.ERRFLAG != 0) {
    table.N = -2;
    return table;
  }
  int64_t lastPointLine = 0;
  TableLines lines(run, ENC, lineMode);
  while (true) {
    std::optional<TableLine> line = lines.Next();
    if (!line) {
      table.ENDMARKLINE = lines.EndMarkLine();
      break;
    }
    if (line->TXT_S.size() > LONGEST_LINE) {
      table.LONGLINE = line->number;
      break;
    }
    std::optional<Point> point = PointOfLine(std::move(line->TXT_S), XCOL, YCOL);
    if (!point) continue;
    // One usable line beyond the limit is enough to know the table was cut; it is not kept.
    if (table.N == MAXPTS) {
      table.CUTOFFX_S = table.X_S[table.N];
      table.CUTOFFLINE = lastPointLine;
      break;
    }
    ++table.N;
    table.X_S[table.N] = std::move(point->X.text);
    table.Y_S[table.N] = std::move(point->Y.text);
    NoteFault(table, point->X.fault);
    NoteFault(table, point->Y.fault);
    lastPointLine = line->number;
  }
  run.con.close(1);
  return table;
}

void ReadRawFile(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL) {
  TablePoints table = ReadTablePoints(run, FILE_S, XCOL, YCOL);
  SharedState& S = run.S;
  S.N = table.N;
  for (int i = 1; i <= table.N; ++i) {
    S.X_S[i] = std::move(table.X_S[i]);
    S.Y_S[i] = std::move(table.Y_S[i]);
  }
  S.CUTOFFX_S = std::move(table.CUTOFFX_S);
  S.CUTOFFLINE = table.CUTOFFLINE;
  S.ENDMARKLINE = table.ENDMARKLINE;
  S.LONGLINE = table.LONGLINE;
  S.DECIMALMARKS = table.DECIMALMARKS;
  S.WIDEEXPONENT = table.WIDEEXPONENT;
}

}  // namespace morvane
