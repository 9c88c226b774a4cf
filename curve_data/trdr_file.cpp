// The diagnostic TRDR file: the curvature scale and the error and curvature tables, one
// number a line, written after a table build and read back instead of one.
#include "console/console.h"
#include "console/errors.h"
#include "curve_data/segment_state.h"

namespace morvane {

void WriteTrdrFile(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  // A name that cannot be created is reported once, which ends the optimization.
  if (const int failure = con.tryOpen(2, L.FILENAME_S, console::FileMode::Output)) {
    con.raise(failure);
    return;
  }
  con.writeLine(2, console::ShortText(L.DK) + " ");
  for (L.I0 = 0; L.I0 <= 255; ++L.I0) {
    for (L.KEXP = 1; L.KEXP <= L.NSEG; L.KEXP += 1) {
      con.writeLine(2, console::ShortText(L.M1[Ix(L.KEXP)][L.I0]) + " ");
      con.writeLine(2, console::ShortText(L.M2[Ix(L.KEXP)][L.I0]) + " ");
    }
  }
  con.close(2);
}

// Always eight exponents per column. A file that cannot be opened, or that ends early, is
// reported once by the error report, which ends the optimization. A DK that no pass can have
// written is refused and the tables are built instead: the scale search is bounded only for a
// storable DK.
bool ReadTrdrFile(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  if (const int failure = con.tryOpen(2, L.FILENAME_S, console::FileMode::Input)) {
    con.raise(failure);
    return false;
  }
  auto next = [&](auto& target) {
    if (con.atEnd(2)) return false;
    target = static_cast<std::remove_reference_t<decltype(target)>>(con.inputNumber(2));
    return true;
  };
  bool whole = next(L.DK);
  for (L.I0 = 0; whole && L.I0 <= 255; ++L.I0) {
    for (L.KEXP = 1; whole && L.KEXP <= 8; L.KEXP += 1) {
      whole = next(L.M1[Ix(L.KEXP)][L.I0]) && next(L.M2[Ix(L.KEXP)][L.I0]);
    }
  }
  con.close(2);
  if (!whole) {
    con.raise(console::error::InputPastEndOfFile);
    return false;
  }
  if (!StorableDK(L.DK)) {
    con.beep();
    con.printLine("***** DK in " + L.FILENAME_S + " is not a whole number from 1 to 127; the tables are built");
    return false;
  }
  return true;
}

}  // namespace morvane
