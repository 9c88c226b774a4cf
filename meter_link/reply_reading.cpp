// The two receive loops: one reply line, and the wait for a line end. Both read in batches
// of what is waiting and end 40 ticks after the last batch, or at the bound on a long read;
// a reply also ends at a line that comes after it unasked.
#include "console/console.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"

namespace morvane {
namespace {

constexpr uint8_t CRBYTE = 13;
constexpr uint8_t LFBYTE = 10;

// One pass: from a fresh T0, waits until bytes are waiting or 40 ticks pass. Returns the
// number waiting, 0 when the pass timed out. Sleeps between ticks instead of spinning; what
// is read and when the wait ends are those of continuous polling.
int AwaitBatch(Run& run) {
  const float T0 = ReadTicks(run);
  for (;;) {
    const float T = ReadTicks(run);
    const int n = run.con.bytesWaiting(METERPORT);
    if (n > 0 || QuietTimeUp(T0, T)) return n;
    run.con.waitForTickOrByte(METERPORT);
  }
}

// The bound on an instrument that goes on sending: checked after every batch.
bool ReceiveTimeSpent(Run& run, float START) {
  return TicksSince(START, ReadTicks(run)) >= LONGESTRECEIVETICKS;
}

// What follows an accepted reply, one byte at a time: line feeds are left out, and a CR that
// ends anything but nothing or "52" ends a line that no command asked for.
void NoteLineAfterReply(Run& run, std::string& AFTER, uint8_t byte) {
  if (byte == LFBYTE) return;
  if (byte != CRBYTE) {
    AppendToLine(AFTER, static_cast<char>(byte));
    return;
  }
  if (!AFTER.empty() && AFTER != "52") run.S.UNASKEDLINE = 1;
  AFTER.clear();
}

}  // namespace

// A line ends at CR. A line of exactly "52" is dropped; the first other line, even an empty
// one, is the reply, and whatever follows it is read and dropped until the line falls quiet.
// A whole line among what follows came unasked (UNASKEDLINE = 1): an instrument that sends by
// itself never falls quiet, so the read ends with the batch that brought that line.
std::string ReadReply(Run& run) {
  std::string LINE;
  std::string AFTER;
  bool ACCEPTED = false;
  run.S.UNASKEDLINE = 0;
  const float START = ReadTicks(run);
  for (;;) {
    const int n = AwaitBatch(run);
    if (n == 0) break;
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (!byte) continue;
      if (ACCEPTED) {
        NoteLineAfterReply(run, AFTER, *byte);
      } else if (*byte != CRBYTE) {
        AppendToLine(LINE, static_cast<char>(*byte));
      } else if (LINE == "52") {
        LINE.clear();
      } else {
        ACCEPTED = true;
      }
    }
    if (run.S.UNASKEDLINE != 0 || ReceiveTimeSpent(run, START)) break;
  }
  return ACCEPTED ? LINE : std::string();
}

// The CR and the LF may come in either order and in different batches; the whole batch that
// completes the pair is consumed.
void WaitForLineEnd(Run& run) {
  bool CRSEEN = false;
  bool LFSEEN = false;
  const float START = ReadTicks(run);
  for (;;) {
    const int n = AwaitBatch(run);
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (byte == CRBYTE) CRSEEN = true;
      if (byte == LFBYTE) LFSEEN = true;
    }
    if ((CRSEEN && LFSEEN) || ReceiveTimeSpent(run, START)) return;
  }
}

}  // namespace morvane
