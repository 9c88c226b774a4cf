// The data analysis's work values and its steps that need no screen or file: the text checks,
// the normalisation passes, the point labels, the differences and the layout of each file line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/shared_state.h"

namespace morvane {

// The work values of one analysis, made afresh for each call; tables have entries 0..N and
// entry 0 is not used.
struct AnalysisWork {
  explicit AnalysisWork(int16_t points);

  int16_t points;                       // N, or 0 when the reader took nothing
  float MAXDIG = 0;                     // the Y digit limit plus DPPOS
  std::string XFMT_S;                   // template of the sorted form's X column
  std::string YFMT_S;                   // template of the sorted form's Y column
  float FMTERR = 0;                     // error code of the text being checked
  float NEGSIGN = 0;                    // 1 when a leading "-" was taken off
  std::vector<int16_t> PTERR;           // error code of each point (0: none)
  std::vector<int32_t> XFRAC, YFRAC;    // characters after the first "."
  double XFRACMAX = -99, YFRACMAX = -99;
  std::vector<int32_t> XLEN, YLEN;      // text lengths after the fraction padding
  float XLENMAX = -99, YLENMAX = -99;
  std::vector<std::string> PTNUM_S;     // mark and point number, 4 characters
  std::vector<float> XKEY, XIDX;        // sort key and input position of each sorted entry
  std::vector<float> XSORT, YSORT;      // values in sorted order
  std::vector<float> DIF1, DIF2, DIF3;  // differences (or slopes) by sorted position
};

// "########" with character 9 - DPPOS made the decimal point.
std::string YTemplate(int16_t DPPOS);

// The X column's template for the sorted values: 7 integer positions and 6 fraction digits, or
// as many more fraction digits as the smallest X needs for its text to read back as its value.
// A new work table starts with 6.
std::string XTemplate(const AnalysisWork& W);

// Takes one leading sign off T (NEGSIGN = 1 for "-"), sets FMTERR for a further "+" (1),
// "-" (2) or "." (3), and gives the position of the first "." in T (0 when there is none).
size_t SplitSign(AnalysisWork& W, std::string& T);

// Pass 1: a point appended where a text has none, the sign normalised, the errors noted.
void CheckSignsAndPoints(SharedState& S, AnalysisWork& W);
// Pass 2: every X text padded to the same number of fraction digits, every Y text likewise.
void PadFractions(SharedState& S, AnalysisWork& W);
// A Y text with more integer digits than the instrument shows is in error.
void CheckYDigits(const SharedState& S, AnalysisWork& W);
// An X text whose value is beyond single precision cannot be sorted or laid out as itself: in
// error. Beyond is infinite, or so small (below 1.2E-38, not 0) that single keeps few of its
// digits or none. True when it marked a point.
bool CheckXRange(const SharedState& S, AnalysisWork& W);
// A text holding anything but number characters is in error: the reader keeps such a text only
// for a reading it cannot take as a number (a decimal comma, a thousands separator, an exponent
// beyond 99), as it stood in the table.
void CheckKeptReadings(const SharedState& S, AnalysisWork& W);
// Pass 3: X texts right-aligned to the longest X text, Y texts likewise.
void AlignTexts(SharedState& S, AnalysisWork& W);
bool AnyPointInError(const AnalysisWork& W);

// PTNUM$(i): "*" for a point in error, else a space, then i right-aligned in 3 characters.
void NumberPoints(AnalysisWork& W);

// One line of the error form (input order).
std::string ErrorFormLine(const SharedState& S, const AnalysisWork& W, int i);

// DIF1 to DIF3 of every sorted position, in single precision.
void ComputeDifferences(const SharedState& S, AnalysisWork& W);

// One line of the sorted form (sorted position i).
std::string SortedFormLine(const AnalysisWork& W, int i);

}  // namespace morvane
