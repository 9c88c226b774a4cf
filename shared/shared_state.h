// The constants of every run, and the shared state of one run: every variable through which
// values pass between procedures. The state is created once at start-up; arrays are never
// re-created, so values carry from flow to flow.
//
// Naming: the upper-case names are the method's own, kept so that the diagnostic listings and
// screens match it; a trailing _S marks a text variable (a name ending in $ in BASIC), so that
// X_S and X are the text and the number of the same point. Lower-case names are this program's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {
class Console;
}

namespace morvane {

// Constants: the method sets them once at start-up and nothing changes them after.

// Upper bound of the point arrays (X$(), Y$(), X(), Y()) and the most points the reader takes.
inline constexpr int16_t MAXPTS = 240;
inline constexpr int CURVE_BOUND = 1000;  // upper bound of the sampled curve arrays

inline const std::string REV_S = "6.0";  // the revision shown on the title screen and the main menu
// Printed before indented lines; the wrap width of a paragraph is 80 less twice its length.
inline const std::string MARGIN_S = "   ";
inline const std::string CR_S = "\r";  // code 13: the end of a meter command and of a reply line
inline const std::string QT_S = "\"";  // a double quote, put around ConFG in screen texts
// The settling pause between meter-link steps, in ticks (about 2.2 s).
inline constexpr float WAITTICKS = 40;
// Codes of the text encodings: 8-bit, UTF-16 little- and big-endian, UTF-8 with byte-order mark.
inline constexpr int16_t ENC8BIT = 1, ENCUTF16LE = 2, ENCUTF16BE = 3, ENCUTF8BOM = 4;
inline constexpr int16_t FGC = 0, BGC = 1;  // text foreground (black) and background (white) colour numbers

// A text of fixed length: shorter values are padded with spaces, longer ones cut.
template <std::size_t Length>
class FixedText {
 public:
  FixedText() : text_(Length, '\0') {}
  FixedText& operator=(std::string_view value) {
    const std::size_t kept = std::min(value.size(), Length);
    std::copy_n(value.begin(), kept, text_.begin());
    std::fill(text_.begin() + kept, text_.end(), ' ');
    return *this;
  }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }

 private:
  std::string text_;
};

struct SharedState {
  // Instrument selection, made at start-up and kept for the whole run.
  // METERTYPE_S: the instrument letter "D" (DPM), "W" (weight meter) or "C" (counter);
  // METER_S: its name for messages and prompts ("DPM", "Weight Meter", "Counter");
  // CFGADDR_S, CAPADDR_S: two-hex-digit meter addresses of the configuration word and of the
  // byte read in the capability test.
  std::string METERTYPE_S, METER_S, CFGADDR_S, CAPADDR_S;
  int16_t DEBUGMODE = 0;  // 1 turns the diagnostic listings and prompts on

  // Flow status.
  // Base name of the data set, without extension; a step empties it to abandon the flow.
  std::string BASEFILE_S;
  int16_t ERRFLAG = 0;  // 1 when the last guarded file open failed (the file is missing)
  // Outcome of the last meter-link operation: 0 success, the platform's error number when the
  // port cannot be opened, 98 no Morvane capability, 99 communications error.
  int16_t COMERR = 0;
  int16_t COMOK = 0;  // 1 while the link to the instrument is established and the port open

  // Points.
  // Points in use, numbered from 1; the segment optimization reuses it as its segment counter.
  int16_t N = MAXPTS;
  // What the raw reader could not take from the table as it stands, for the create flow to
  // announce before the calibration questions or to refuse the table for; each ReadRawFile sets
  // them afresh (the plot reads its file apart and leaves them alone). Lines count from 1, as
  // the platform ends them (CR, LF, CR LF or LF CR).
  std::string CUTOFFX_S;        // more than MAXPTS points: the X text of the last point taken,
  int64_t CUTOFFLINE = 0;       // and its line (empty and 0 when the whole table was taken)
  int64_t ENDMARKLINE = 0;      // the line of a byte 26 that ended the file before its text did
  int64_t LONGLINE = 0;         // a line too long to hold, at which the reading stopped
  bool DECIMALMARKS = false;    // a point kept a reading with a decimal comma or thousands separator
  bool WIDEEXPONENT = false;    // a point kept a reading with an exponent beyond 99
  int64_t NONUMBERLINE = 0;     // a line with no number in its X or Y cell beside one in the other,
  std::string NONUMBER_S;       // at which the reading stopped, and that cell as written
  int64_t NOPOINTLINE = 0;      // the first line with no number in its X and Y cells, left out,
  int64_t NOPOINTLINES = 0;     // and how many such lines were left out
  int64_t POINTGROUPLINE = 0;   // a line whose reading a column shows to hold a point as thousands
  std::string POINTGROUP_S;     // separator (19.000 among 500), and that reading
  int64_t PARENLINE = 0;        // a line whose X or Y is written in parentheses, at which the
  std::string PAREN_S;          // reading stopped, and that number with its parentheses
  // The analysis marked an X beyond single precision, for the translation's refusal to name.
  bool XBEYONDSINGLE = false;
  std::array<std::string, MAXPTS + 1> X_S{}, Y_S{};  // each point's X and Y field as text
  // Each point as read back from the translated table: X in measurement counts, Y the desired
  // reading in output steps (the displayed value without its decimal point).
  std::array<double, MAXPTS + 1> X{}, Y{};
  int16_t NPTS = 0;  // points read from the translated table, kept for the simulation

  // Raw-data preparation and translation.
  int16_t XCOL = 0, YCOL = 0;  // field numbers of X and Y in a line of the raw input table
  // Decimal-point code of the displayed values: 6 = X.XXXXX, 5 = XX.XXXX ... 1 = XXXXXX.
  int16_t DPPOS = 0;
  int16_t PLAINDIFF = 0;   // 1: the derived check file holds plain differences; 0: slopes
  FixedText<1> DIFFAXIS_S;  // "X" or "Y": the evenly spaced coordinate when PLAINDIFF is 1
  // The two calibration points: low and high input value (XLOW, XHIGH) and their equivalent
  // measurement values in counts (MLOW, MHIGH).
  float XLOW = 0, XHIGH = 0, MLOW = 0, MHIGH = 0;
  float SCALE = 0;     // translation slope: measurement counts per unit of input
  int32_t OFFSET = 0;  // translation offset, in measurement counts

  // Scale and offset codes.
  // The encoded values as the fit derives them: input scale (a mantissa of 1 to 10) and its power
  // of ten, output scale, input and output offset. The simulation decodes its own from the codes.
  float SCALEIN = 0, SCALEMUL = 0, SCALEOUT = 0, OFFSETIN = 0, OFFSETOUT = 0;
  // The same four codes as the instrument takes them, in hexadecimal text. The fit writes them to
  // the fit file; the optimization reads them back, and its simulation and parameter words take
  // them from here.
  std::string SCALEINA_S, OFFSETINA_S, SCALEOUTA_S, OFFSETOUTA_S;

  // Sampled curve: V(k) = 128 k, the input step of sample k, and T(k) the curve there in output
  // steps. Entries past the last sample keep whatever they held before.
  std::array<float, CURVE_BOUND + 1> V{}, T{};

  // Parameter file lines: line 1 holds words 21 down to 1, line 2 words 42 down to 22, four
  // hexadecimal characters a word.
  FixedText<84> PRMLINE1_S, PRMLINE2_S;

  // Meter configuration.
  int16_t CFGBYTE = 0;            // the meter's configuration byte
  std::string CFGHI_S, CFGLO_S;  // first and last two hexadecimal digits of the last word read
  // 1 when the last reply read was followed by a whole line of its own: a line that no command
  // asked for, as from an instrument that sends its readings by itself.
  int16_t UNASKEDLINE = 0;

  // Screen texts.
  std::string TEXT_S;  // the paragraph handed to PrintWrapped
  std::string KEY_S;   // the last key or typed answer
};

// True for the DPM and the weight meter (METERTYPE$ "D" or "W"), which share their display
// range, their scale limits and every link rule; false for the counter.
inline bool IsFiveDigitMeter(const SharedState& S) { return S.METERTYPE_S == "D" || S.METERTYPE_S == "W"; }

// What every procedure of the program works on: the run's shared state and its console.
struct Run {
  SharedState& S;
  console::Console& con;
};

}  // namespace morvane
