// The segment optimization's own tables and work values, made afresh for each call, and the
// local routines that share them (error tables, search, passes, simulation, parameter words).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "curve_data/fit_codes.h"
#include "shared/shared_state.h"

namespace morvane {

using SampledCurve = std::array<float, CURVE_BOUND + 1>;

inline constexpr int EXPONENT_BOUND = 8;   // length exponents 1..8: segments of 2..256 samples
inline constexpr int COLUMN_BOUND = 300;   // error-table columns; the table build fills 0..255
inline constexpr int SEGMENT_BOUND = 256;  // a sweep has at most 256 segments
inline constexpr int SEGMENTS = 20;        // the instrument's segment count
inline constexpr int LAST_SAMPLE = 512;    // the segments cover samples 0..512 (input 0..65536)
inline constexpr float GIVE_UP = 9999;     // the search's give-up criterion, and the range mark
inline constexpr float NO_ERROR_BELOW = 10000;
inline constexpr double LARGEST_DK = 127;  // the curvature scale has seven bits in its parameter word

// P2(k) = 2^k: the segment length, in samples, of length exponent k.
constexpr float P2(int k) { return static_cast<float>(1 << k); }

// Where the passes end without a parameter file: each case has its own message.
enum class PassStop { None, CurvatureScale, Steepness, PassLimit, PointBeyondWords };

struct SegmentState {
  using SegmentTable = std::array<float, SEGMENT_BOUND + 1>;
  using ErrorTable = std::array<std::array<float, COLUMN_BOUND + 1>, EXPONENT_BOUND + 1>;

  // Everywhere below, positions and lengths count samples of 128 input steps (0 to 512), curve
  // values and errors count output steps, and curvature values are in units of DK.
  // M1(k, j): the signed largest error of the segment of 2^k samples from sample 2j, fitted with
  // its own curvature value (9999 out of range, 10000 none found); M2(k, j): that value.
  ErrorTable M1{}, M2{};
  // Per segment, numbered from 1. SEGSTART, SEGEND, SEGERR, SEGD: its first and last sample,
  // its largest error and its curvature value from the tables; NEXTLERR: the error of the next
  // longer segment from the same start (9999 when there is none; the search raises its
  // criterion towards the smallest of these).
  // D8: each segment's curvature value after stepping it to its smallest error; the parameter
  // words hold these.
  SegmentTable SEGSTART{}, SEGEND{}, SEGERR{}, SEGD{}, NEXTLERR{}, D8{};

  // Pass control.
  // The curvature scale: a segment's bow, in output steps, is DK x its curvature value x u(1 - u)
  // at fraction u along it.
  double DK = 0;
  // NSEG: the longest segment exponent the tables and the search use (8, lowered when too steep);
  // DKLIMIT: the largest DK still allowed; DKCHANGED: 1 when NEWDK chose another DK in this
  // pass; DKFORCED: a DK that NEWDK must take as it is (0 when none).
  float NSEG = 0, DKLIMIT = 0, DKCHANGED = 0, DKFORCED = 0;
  // OLDDK: DK of the pass that just ended, which the segments' curvature values are in;
  // DMIN, DMAX: the smallest and largest curvature value of the segments.
  double OLDDK = 0, DMIN = 0, DMAX = 0;
  int passes = 0;       // passes started in this call
  int maxPasses = 500;  // more passes than any run outside diagnostic mode can need
  PassStop stop = PassStop::None;

  // Segment search.
  // EC: the error criterion, in output steps, that a segment's largest error may not exceed;
  // EC2: the criterion of the running sweep; LASTEC: the criterion of the sweep before;
  // ECLOWERED, ECRAISED: 1 once the search lowered or raised it; SKIPPAUSE: 1 when the
  // diagnostic listing's pauses are skipped ("&" typed).
  float EC = 0, EC2 = 0, LASTEC = 0, ECLOWERED = 0, SKIPPAUSE = 0;
  double ECRAISED = 0;
  std::vector<float> sweepCriteria;  // EC2 of every sweep of the running search

  // One segment's fit and evaluation.
  int16_t I0 = 0;    // the segment's first sample
  float I1 = 0;      // its last sample
  int16_t JCOL = 0;  // its table column: I0 / 2
  float KEXP = 0;    // its length exponent: 2^KEXP samples
  // DMID: the curvature value whose bow passes through the middle sample; DTRY: the value being
  // evaluated; D8BEST: the value of the smallest error found so far.
  double DMID = 0, DTRY = 0, D8BEST = 0;
  float T8ERR = 0;    // the smallest largest-error found so far (signed, output steps)
  int16_t J8ERR = 0;  // the sample where that error lies
  // The sample of the largest error of the latest evaluation. An evaluation whose inner errors
  // are all 0 leaves it as it was, and J8ERR then takes the sample of an earlier one; the
  // diagnostic listing of the curvature values shows it.
  int16_t JMAX = 0;

  // Parameter words.
  std::array<std::string, 43> P_S{};  // parameter words 1 to 42, four hexadecimal digits each

  // The file being read or written: the .vtb, the .prm, or a typed TRDR file name.
  std::string FILENAME_S;
};

// A table index held in a single-precision value: rounded to the nearest integer, halves to even.
int Ix(float index);

// ---- Error tables ----
// DMID: the whole-number curvature value whose bow passes closest to the middle sample.
void SEGFIT(SegmentState& L, const SampledCurve& T);
float EVAL(SegmentState& L, const SampledCurve& T);  // the signed largest error of DTRY
void BuildErrorTables(SegmentState& L, const SampledCurve& T);  // M1 and M2 for every length and start
// The error tables of the run's curve T(), with files 1 and 2 closed after.
void MIDDARRAY(Run& run, SegmentState& L);
// Diagnostic mode: DK and the error tables written to the typed TRDR file, to be read back later.
void WriteTrdrFile(Run& run, SegmentState& L);
bool ReadTrdrFile(Run& run, SegmentState& L);  // false when the file could not be read whole

// ---- Boundary values within the words ----
// True when every boundary value of segments 1 to 20 fits its word (0000 to FFFF).
bool BoundariesStorable(const SegmentState& L, const SampledCurve& T);
// The first table point whose reading lies outside 0 to 65535 output steps, which no boundary
// word can hold; 0 when there is none.
int16_t PointBeyondWords(const SharedState& S);
// Brings every sample of the curve that lies outside 0 to 65535 output steps to that limit.
void HoldCurveWithinWords(SampledCurve& T);

// ---- Segment search ----
// One walk from sample 0 until a segment reaches sample 512, with the criterion EC2: at each
// start the longest segment within it. N: the segments taken.
void Sweep(SegmentState& L, int16_t& N);
enum class SweepDecision { Accept, Halve, GiveUp, NextSweep };
// After a sweep of N segments: accept it, halve segments up to 20, give up, or sweep again with
// EC lowered or raised.
SweepDecision Decide(SegmentState& L, int16_t N);
// Halves the segment of largest error magnitude, again and again, until there are 20.
void SPLIT(SegmentState& L, int16_t& N);
// The segment search: sweeps with criteria moved towards a cut into at most 20 segments, then
// halved up to 20 (SEGSTART, SEGEND, SEGERR, SEGD, segment count in N).
void MLOOP(Run& run, SegmentState& L);

// ---- Passes ----
bool StorableDK(long double DK);  // a whole number from 1 to LARGEST_DK
void StartPassControl(SegmentState& L);  // DK, NSEG, DKLIMIT, DKCHANGED, DKFORCED as a call starts
// Passes of error tables, segment search and curvature values until the curvature scale DK
// settles and every value fits its word; then SIM and PRM. Or a PassStop and its message.
void RunPasses(Run& run, SegmentState& L, bool afterTrdrRead);
// The curvature scale DK for the next pass, from the spread of the segments' curvature values.
void NEWDK(Run& run, SegmentState& L);
// From the estimate in DK: the first DK, counting down, at which the rescaled curvature
// values spread 250 or more or one leaves the 16-bit range; 1 when there is none.
double DownwardSearchStart(const SegmentState& L);
// A rise or fall of more than 32767 between the ends of segments 2 to 19.
bool JumpFound(const SegmentState& L, const SampledCurve& T);
// Steps the curvature value of segment n away from its mid-sample value, upwards first,
// while each step strictly lowers the largest error: D8(n), with T8ERR and J8ERR.
void OptimizeCurvature(SegmentState& L, const SampledCurve& T, int n);
// The curvature values as the parameter words hold them: the smallest within -255..255 and
// every value at most 255 above it (one byte each), which also keeps the largest within 510.
bool CurvatureFits(SegmentState& L);
// OptimizeCurvature for segments 1 to 20 (counted in N), with the diagnostic listing.
void DOPT(Run& run, SegmentState& L);
void PRTAB(Run& run, const SegmentState& L);  // the diagnostic listing of the segment table

// ---- Simulation ----
// The four codes as the instrument applies them. SCALEIN: the input scale's digits (100000 times
// the fit's mantissa); SCALEMUL: its power of ten; OFFSETIN: the signed input offset, in
// steps of the 16-bit input scale; SCALEOUT: the output scale, a whole part and 4096ths;
// OFFSETOUT: the signed output offset, in units of the output divisor (4 or 32 output steps).
struct DecodedCodes {
  float SCALEIN = 0, SCALEMUL = 0, OFFSETIN = 0, SCALEOUT = 0, OFFSETOUT = 0;
};
DecodedCodes DecodeCodes(const SharedState& S);      // from SCALEINA$, OFFSETINA$, SCALEOUTA$, OFFSETOUTA$
int16_t SegmentAt(const SegmentState& L, float XM);  // segment 20 when XM lies beyond it
float InputScalePosition(const DecodedCodes& codes, double X);
float SegmentModel(const SegmentState& L, int s, float XM, float Tstart, float Tend);
float MeterReading(const SharedState& S, const DecodedCodes& codes, float TFIT);
// The simulation file BASEFILE$ + ".sim" and its listing, from the points X(), Y() and NPTS and
// the four codes as the state holds them: the codes the optimization read from the fit file.
void SIM(Run& run, const SegmentState& L);

// ---- Parameter words ----
std::string ByteField(double value);
std::string WordField(double value);
double BoundaryValue(const SampledCurve& T, float sample);  // the curve there, rounded to a whole step
bool BoundaryStorable(const SampledCurve& T, float sample);  // its word holds it: 0 to 65535
// Words 1 to 42 into P$(1..42). The pass control guarantees that DK, every curvature value
// and every boundary value fit their fields.
void PackWords(const SharedState& S, SegmentState& L);
// The parameter file BASEFILE$ + ".prm": PRMLINE1$ (words 21 down to 1) and PRMLINE2$ (42 to 22).
void PRM(Run& run, SegmentState& L);

}  // namespace morvane
