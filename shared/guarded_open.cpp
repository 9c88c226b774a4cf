// The guarded open and its two failure handlers: expected failures are recorded in the shared
// state (ERRFLAG, COMERR) for the opener to report, with no error box.
#include "shared/guarded_open.h"

namespace morvane {

void FileErrorHandler(Run& run, int /*errorNumber*/) { run.S.ERRFLAG = 1; }

void ComErrorHandler(Run& run, int errorNumber) { run.S.COMERR = static_cast<int16_t>(errorNumber); }

void OpenGuarded(Run& run, int number, std::string_view name, console::FileMode mode) {
  run.S.ERRFLAG = 0;
  if (const int failure = run.con.tryOpen(number, name, mode); failure != 0) {
    FileErrorHandler(run, failure);
  }
}

bool RefuseNonRegularFile(Run& run, const std::string& name) {
  if (!run.con.pipeOrDeviceExists(name)) return false;
  run.con.beep();
  run.con.printLine(MARGIN_S + "***** " + name + " is a pipe or a device, not a regular file,");
  run.con.printLine(MARGIN_S + "***** and cannot be read.");
  return true;
}

void OpenPortGuarded(Run& run, int number, int comPort) {
  if (const int failure = run.con.tryOpenSerial(number, comPort); failure != 0) {
    ComErrorHandler(run, failure);
  }
}

}  // namespace morvane
