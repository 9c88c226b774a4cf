// The raw-input-table reader: two readings of every usable line, for the run's X$() and Y$()
// or for a caller that keeps them to itself.
// 8-bit and UTF-8 files are read line by line, UTF-16 files code unit by code unit.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "curve_data/curve_data.h"
#include "curve_data/raw_reader.h"
#include "curve_data/table_characters.h"
#include "curve_data/table_readings.h"
#include "curve_data/thousands_points.h"
#include "shared/guarded_open.h"

namespace morvane {

namespace {

// Counts line ends as the platform reads them: CR, LF, CR LF and LF CR each end one line.
class LineEndCount {
 public:
  void Add(int32_t c) {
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
  int32_t unpaired_ = 0;  // the CR or LF just counted, which the other one would complete
};

struct TableLine {
  std::string TXT_S;
  int64_t number = 0;    // from 1
  bool tooLong = false;  // cut: longer than LONGEST_LINE characters
};

// The lines of file 1 in the detected encoding, one at a time, each cut one character beyond
// LONGEST_LINE. A byte-order mark is no part of the first line's text (a comment there stays
// one), but counts toward its length as the characters it is in the file's encoding.
class TableLines {
 public:
  TableLines(Run& run, int16_t ENC, bool lineMode) : run_(run), ENC_(ENC), lineMode_(lineMode) {}

  // The next line, or nothing once the input is exhausted.
  std::optional<TableLine> Next() {
    if (lineMode_) {
      if (run_.con.atEnd(1)) return std::nullopt;
      TableLine line{run_.con.inputLine(1, LONGEST_LINE), ++linesRead_};
      line.tooLong = line.TXT_S.size() > LONGEST_LINE;
      if (linesRead_ == 1 && ENC_ == ENCUTF8BOM) line.TXT_S.erase(0, UTF8_MARK.size());
      return line;
    }
    return NextWide();
  }

  // Line mode: the line of a byte 26 that ended the file with text still after it, else 0.
  int64_t EndMarkLine() { return lineMode_ ? run_.con.endMarkLine(1) : 0; }

 private:
  static constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
  static constexpr int32_t WIDE_MARK = 0xFEFF;

  // A run of CR and LF characters between two lines is one line end to the reader, so empty
  // lines vanish, but each of its line ends still counts for the line numbers.
  std::optional<TableLine> NextWide() {
    if (ended_) return std::nullopt;
    int32_t c = ReadCodeUnit(run_, ENC_);
    size_t characters = 0;
    if (atStart_ && c == WIDE_MARK) {
      c = ReadCodeUnit(run_, ENC_);
      characters = 1;
    }
    atStart_ = false;
    for (; c == 13 || c == 10; c = ReadCodeUnit(run_, ENC_)) {
      wideEnds_.Add(c);
      characters = 0;  // the mark stood on a line of its own
    }
    if (c == -1) return std::nullopt;
    TableLine line{{}, wideEnds_.Ends() + 1};
    for (; c != -1 && c != 13 && c != 10 && characters <= LONGEST_LINE; c = ReadCodeUnit(run_, ENC_)) {
      line.TXT_S += WideCharacter(static_cast<char32_t>(c));
      ++characters;
      wideEnds_.Add(c);
    }
    wideEnds_.Add(c);
    ended_ = c == -1;
    line.tooLong = characters > LONGEST_LINE;
    return line;
  }

  Run& run_;
  const int16_t ENC_;
  const bool lineMode_;
  int64_t linesRead_ = 0;
  LineEndCount wideEnds_;
  bool atStart_ = true;  // nothing of a UTF-16 file has been read yet
  bool ended_ = false;   // the last line of a UTF-16 file has been given
};

struct Point {
  TableReading X, Y;
  bool semicolons = false;  // semicolons separate the line's numbers
};

// The point of one line, if it is usable: not empty after its leading spaces, not a comment,
// and holding both readings.
std::optional<Point> PointOfLine(std::string TXT_S, int16_t XCOL, int16_t YCOL) {
  TXT_S.erase(0, std::min(TXT_S.find_first_not_of(' '), TXT_S.size()));  // spaces only; tabs stay
  if (TXT_S.empty() || TXT_S[0] == '\'') return std::nullopt;
  LineReadings line = ReadingsOfLine(TXT_S);
  const auto has = [&](int16_t F) { return F >= 1 && static_cast<size_t>(F) <= line.readings.size(); };
  if (!has(XCOL) || !has(YCOL)) return std::nullopt;
  return Point{line.readings[static_cast<size_t>(XCOL - 1)], line.readings[static_cast<size_t>(YCOL - 1)],
               line.semicolons};
}

// A point's reading kept as written is refused later; the reading's fault names the cause.
void NoteFault(TablePoints& table, ReadingFault fault) {
  if (fault == ReadingFault::DecimalMarks) table.DECIMALMARKS = true;
  if (fault == ReadingFault::WideExponent) table.WIDEEXPONENT = true;
}

enum class CellsRead { Point, LeftOut, Refused };

// Neither the X nor the Y cell holds a number (a logger's "-" in each, a rule of dashes).
bool CarriesNoPoint(const Point& point) {
  return point.X.fault == ReadingFault::NoNumber && point.Y.fault == ReadingFault::NoNumber;
}

// A line that carries no point is left out; one that holds a number in only one of its X and Y
// cells is a point that lacks a reading, and the table is refused there.
CellsRead NoteCellsWithoutNumber(TablePoints& table, const Point& point, int64_t lineNumber) {
  if (CarriesNoPoint(point)) {
    if (table.NOPOINTLINES++ == 0) table.NOPOINTLINE = lineNumber;
    return CellsRead::LeftOut;
  }
  const bool noX = point.X.fault == ReadingFault::NoNumber;
  if (!noX && point.Y.fault != ReadingFault::NoNumber) return CellsRead::Point;
  table.NONUMBERLINE = lineNumber;
  table.NONUMBER_S = noX ? point.X.text : point.Y.text;
  return CellsRead::Refused;
}

// A number in parentheses where a point's X or Y stands may be a negative amount or a marked
// value; the table is refused there, with that number.
bool NoteParenthesizedNumber(TablePoints& table, const Point& point, int64_t lineNumber) {
  for (const TableReading* reading : {&point.X, &point.Y}) {
    if (reading->fault != ReadingFault::Parenthesized) continue;
    table.PARENLINE = lineNumber;
    table.PAREN_S = reading->text;
    return true;
  }
  return false;
}

// Which points' lines semicolons separate, and the line of each point, for the columns' check.
struct PointLines {
  std::array<bool, MAXPTS + 1> semicolons{};
  std::array<int64_t, MAXPTS + 1> number{};
};

// The first point whose reading a column shows to hold a point as thousands separator; the
// table is refused for it with the cause.
void NoteThousandsPoints(TablePoints& table, const PointLines& lines) {
  for (const auto& [column, other] : {std::pair{&table.X_S, &table.Y_S}, std::pair{&table.Y_S, &table.X_S}}) {
    const int i = ThousandsPointIndex(*column, *other, lines.semicolons, table.N);
    if (i == 0) continue;
    table.POINTGROUPLINE = lines.number[static_cast<size_t>(i)];
    table.POINTGROUP_S = (*column)[static_cast<size_t>(i)];
    return;
  }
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
  PointLines pointLines;
  TableLines lines(run, ENC, lineMode);
  while (true) {
    std::optional<TableLine> line = lines.Next();
    if (!line) {
      table.ENDMARKLINE = lines.EndMarkLine();
      break;
    }
    if (line->tooLong) {
      table.LONGLINE = line->number;
      break;
    }
    std::optional<Point> point = PointOfLine(std::move(line->TXT_S), XCOL, YCOL);
    if (!point) continue;
    // One point beyond the limit is enough to know the table was cut; it is not kept. A line
    // that carries no point cuts nothing: it is left out as anywhere else.
    if (table.N == MAXPTS && !CarriesNoPoint(*point)) {
      table.CUTOFFX_S = table.X_S[table.N];
      table.CUTOFFLINE = pointLines.number[MAXPTS];
      break;
    }
    const CellsRead cells = NoteCellsWithoutNumber(table, *point, line->number);
    if (cells == CellsRead::Refused) break;
    if (cells == CellsRead::LeftOut) continue;
    if (NoteParenthesizedNumber(table, *point, line->number)) break;
    ++table.N;
    table.X_S[table.N] = std::move(point->X.text);
    table.Y_S[table.N] = std::move(point->Y.text);
    NoteFault(table, point->X.fault);
    NoteFault(table, point->Y.fault);
    pointLines.semicolons[static_cast<size_t>(table.N)] = point->semicolons;
    pointLines.number[static_cast<size_t>(table.N)] = line->number;
  }
  run.con.close(1);
  NoteThousandsPoints(table, pointLines);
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
  S.NONUMBERLINE = table.NONUMBERLINE;
  S.NONUMBER_S = std::move(table.NONUMBER_S);
  S.NOPOINTLINE = table.NOPOINTLINE;
  S.NOPOINTLINES = table.NOPOINTLINES;
  S.POINTGROUPLINE = table.POINTGROUPLINE;
  S.POINTGROUP_S = std::move(table.POINTGROUP_S);
  S.PARENLINE = table.PARENLINE;
  S.PAREN_S = std::move(table.PAREN_S);
}

}  // namespace morvane
