// The shared state of one run: every variable through which values pass between procedures.
// Created once at start-up; arrays are never re-created, so values carry from flow to flow.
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

inline constexpr int MAXPTS_BOUND = 240;   // upper bound of the point arrays
inline constexpr int CURVE_BOUND = 1000;   // upper bound of the sampled curve arrays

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
  // Instrument selection and constants of the start-up.
  std::string METERTYPE_S, METER_S, CFGADDR_S, CAPADDR_S;
  std::string REV_S, MARGIN_S, CR_S, QT_S;
  float WAITTICKS = 0;
  int16_t ENC8BIT = 0, ENCUTF16LE = 0, ENCUTF16BE = 0, ENCUTF8BOM = 0;
  int16_t FGC = 0, BGC = 0;
  int16_t DEBUGMODE = 0;

  // Flow status.
  std::string BASEFILE_S;
  int16_t ERRFLAG = 0;
  int16_t COMERR = 0;
  int16_t COMOK = 0;

  // Points.
  int16_t MAXPTS = 0;
  int16_t N = 0;
  // What the raw reader could not take from the table as it stands, for the create flow to
  // announce before the calibration questions or to refuse the table for; each read sets them
  // afresh. Lines count from 1, as the platform ends them (CR, LF, CR LF or LF CR).
  std::string CUTOFFX_S;        // more than MAXPTS points: the X text of the last point taken,
  int64_t CUTOFFLINE = 0;       // and its line (empty and 0 when the whole table was taken)
  int64_t ENDMARKLINE = 0;      // the line of a byte 26 that ended the file before its text did
  int64_t LONGLINE = 0;         // a line too long to hold, at which the reading stopped
  bool DECIMALMARKS = false;    // a point kept a reading with a decimal comma or thousands separator
  bool WIDEEXPONENT = false;    // a point kept a reading with an exponent beyond 99
  std::array<std::string, MAXPTS_BOUND + 1> X_S{}, Y_S{};
  std::array<double, MAXPTS_BOUND + 1> X{}, Y{};
  int16_t NPTS = 0;

  // Raw-data preparation and translation.
  int16_t XCOL = 0, YCOL = 0;  // field numbers of X and Y in a line of the raw input table
  int16_t DPPOS = 0;
  int16_t PLAINDIFF = 0;
  FixedText<1> DIFFAXIS_S;
  float XLOW = 0, XHIGH = 0, MLOW = 0, MHIGH = 0;
  float SCALE = 0;
  int32_t OFFSET = 0;

  // Scale and offset codes.
  float SCALEIN = 0, SCALEMUL = 0, SCALEOUT = 0, OFFSETIN = 0, OFFSETOUT = 0;
  std::string SCALEINA_S, OFFSETINA_S, SCALEOUTA_S, OFFSETOUTA_S;

  // Sampled curve.
  std::array<float, CURVE_BOUND + 1> V{}, T{};

  // Parameter file lines.
  FixedText<84> PRMLINE1_S, PRMLINE2_S;

  // Meter configuration.
  int16_t CFGBYTE = 0;
  std::string CFGHI_S, CFGLO_S;
  // 1 when the last reply read was followed by a whole line of its own: a line that no command
  // asked for, as from an instrument that sends its readings by itself.
  int16_t UNASKEDLINE = 0;

  // Screen texts.
  std::string TEXT_S;
  std::string KEY_S;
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
