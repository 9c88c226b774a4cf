// The numeric chain from a raw table to the instrument's parameters, one step per entry, in
// the order they run. Each takes the run and passes its status through the shared variables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// What one read of a table gives: the texts of two fields of every usable line and what could
// not be taken. The remarks mean what the run's fields of the same names mean (shared_state.h).
struct TablePoints {
  // Points taken, numbered from 1; -1 when nothing was read (a file of fewer than 16 bytes, or
  // one that cannot be opened), -2 when the reader's own open failed after the detection.
  int16_t N = 0;
  std::array<std::string, MAXPTS + 1> X_S{}, Y_S{};  // fields XCOL and YCOL, entries 1 to N
  std::string CUTOFFX_S;
  int64_t CUTOFFLINE = 0, ENDMARKLINE = 0, LONGLINE = 0;
  bool DECIMALMARKS = false, WIDEEXPONENT = false;
  int64_t NONUMBERLINE = 0;
  std::string NONUMBER_S;
  int64_t NOPOINTLINE = 0, NOPOINTLINES = 0, POINTGROUPLINE = 0;
  std::string POINTGROUP_S;
  int64_t PARENLINE = 0;
  std::string PAREN_S;
};

// Raw reader: fields XCOL and YCOL of every usable line of the table, at most MAXPTS points.
// Uses file 1 and leaves it closed; of the run's state it sets only ERRFLAG (its guarded open).
TablePoints ReadTablePoints(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL);
// The same read into the run's X$(), Y$(), N and remarks (CUTOFFX$ to PAREN$); entries
// of X$() and Y$() above N keep what they held.
void ReadRawFile(Run& run, std::string_view FILE_S, int16_t XCOL, int16_t YCOL);
// N points are too few for a curve, which needs 4: the message, one key, BASEFILE$ emptied. A
// negative N (a table that could not be read) shows as no point.
void AbandonTooFewPoints(Run& run, int16_t N);
// The two "*****" lines that name decimal commas or thousands separators as a table's cause and
// say how to export it instead.
void NameDecimalMarks(Run& run);
// Analysis: checks the point texts and writes the derived check file (.dvd).
void AnalyzeRawData(Run& run);
// An X text whose value single precision cannot hold, which the analysis marks in error: above
// 3.4E+38 (infinite in single), or below 1.2E-38 and not 0 (few of its digits kept, or none).
bool XBeyondSingle(std::string_view X_S);
// Translation: the points mapped onto measurement counts in the translated table (.num).
// Reads the derived check file, which the caller (AskTranslation) has opened as file 1.
void TranslateInputData(Run& run, int16_t XCOL, int16_t YCOL);
// Fit: scale and offset codes, spline and sampled curve, written as the fit file (.vtb).
void FitCurve(Run& run);
// Optimization, then simulation (.sim) and parameter words (.prm): the 20 segments.
void OptimizeSegments(Run& run);

}  // namespace morvane
