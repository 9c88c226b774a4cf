// The meter command frame: stale input dropped, then "*1", the body and CR, a byte a write.
// No retry, acknowledgement or checksum: a command is written once, and a dead line ends it.
#include "console/console.h"
#include "console/finish_before_ending.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"

namespace morvane {

// Reads one waiting byte a pass; stops at the first pass with nothing waiting, or once 40
// ticks have gone by even while bytes keep coming.
void FlushInput(Run& run) {
  const float T0 = ReadTicks(run);
  for (;;) {
    const float T = ReadTicks(run);
    const int n = run.con.bytesWaiting(METERPORT);
    if (n > 0) run.con.readSerialByte(METERPORT);
    if (n == 0 || QuietTimeUp(T0, T)) return;
  }
}

// A port that stops taking bytes (an adapter pulled, a device hung up) takes no more: the
// first failure is the one report, not one for every byte left. A window closed in mid-frame
// lets the frame finish, so the instrument is never left holding half a command.
bool SendCommand(Run& run, std::string_view BODY) {
  FlushInput(run);
  const std::string FRAME = "*1" + std::string(BODY) + CR_S;
  const console::Console::FinishBeforeEnding wholeFrame(run.con);
  for (const char c : FRAME) {
    if (run.con.tryWriteSerialByte(METERPORT, static_cast<uint8_t>(c)) != 0) {
      CommunicationsError(run);
      return false;
    }
  }
  return true;
}

}  // namespace morvane
