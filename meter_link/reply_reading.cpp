// The receive loops: one reply line, the wait for a line end, and the set-up's listen for an
// instrument that sends by itself. The first two read in batches of what is waiting and end 40
// ticks after the last batch, or at the bound on a long read; a reply also ends at a line that
// comes unasked.
#include <optional>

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

// The bound on an instrument that goes on sending, checked after every batch: LONGESTRECEIVETICKS
// from the start, or one quiet time from the first check that finds the run asked to end. A hold
// keeps a closed run going only so long, and what it holds (the word put back after the probe,
// the second parameter line) must still go out after this wait.
class ReceiveBound {
 public:
  explicit ReceiveBound(Run& run) : run_(run), start_(ReadTicks(run)) {}

  bool reached() {
    const float T = ReadTicks(run_);
    if (!closed_ && run_.con.closeRequested()) {
      closed_ = true;
      closeSeen_ = T;
    }
    return TicksSince(start_, T) >= LONGESTRECEIVETICKS || (closed_ && QuietTimeUp(closeSeen_, T));
  }

 private:
  Run& run_;
  const float start_;
  bool closed_ = false;
  float closeSeen_ = 0;  // the tick reading at which the close was first found
};

// What follows an accepted reply, one byte at a time: a CR or an LF that ends anything but
// nothing or "52" ends a line that no command asked for. False when the line it ends holds the
// frame start: the program's own frame sent back, so the line taken before it was no reply but
// the end of the frame before, sent back late.
bool NoteLineAfterReply(Run& run, std::string& AFTER, uint8_t byte) {
  if (byte != CRBYTE && byte != LFBYTE) {
    AppendToLine(AFTER, static_cast<char>(byte));
    return true;
  }
  const bool ECHO = IsOwnFrame(AFTER);
  if (!ECHO && !AFTER.empty() && AFTER != "52") run.S.UNASKEDLINE = 1;
  AFTER.clear();
  return !ECHO;
}

}  // namespace

// A line ends at CR. Lines that are no reply (IsNotAReply) are dropped; the first other line is
// the reply, unless the program's own frame follows it, and whatever follows it is read and
// dropped until the line falls quiet. A whole line among what follows came unasked
// (UNASKEDLINE = 1), and so did two lines ended by an LF alone before the reply, which ends at
// CR: an instrument that sends by itself never falls quiet, so the read ends with the batch that
// brought that line.
std::string ReadReply(Run& run) {
  std::string LINE;
  std::string AFTER;
  bool ACCEPTED = false;
  int LFENDED = 0;
  run.S.UNASKEDLINE = 0;
  ReceiveBound bound(run);
  for (;;) {
    const int n = AwaitBatch(run);
    if (n == 0) break;
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (!byte) continue;
      if (ACCEPTED) {
        ACCEPTED = NoteLineAfterReply(run, AFTER, *byte);
        if (!ACCEPTED) LINE.clear();
      } else if (*byte == LFBYTE && LINE.empty()) {
        continue;  // the LF of a CR LF whose CR ended the line before: a reply never begins with it
      } else if (*byte != CRBYTE) {
        if (*byte == LFBYTE && LINE.back() != '\n') ++LFENDED;
        AppendToLine(LINE, static_cast<char>(*byte));
      } else if (IsNotAReply(LINE)) {
        LINE.clear();
      } else {
        ACCEPTED = true;
      }
    }
    if (!ACCEPTED && LFENDED >= 2) run.S.UNASKEDLINE = 1;
    if (run.S.UNASKEDLINE != 0 || bound.reached()) break;
  }
  return ACCEPTED ? LINE : std::string();
}

// The CR and the LF may come in either order and in different batches; the whole batch that
// completes the pair is consumed.
void WaitForLineEnd(Run& run) {
  bool CRSEEN = false;
  bool LFSEEN = false;
  ReceiveBound bound(run);
  for (;;) {
    const int n = AwaitBatch(run);
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (byte == CRBYTE) CRSEEN = true;
      if (byte == LFBYTE) LFSEEN = true;
    }
    if ((CRSEEN && LFSEEN) || bound.reached()) return;
  }
}

// What waits from before is dropped first; a line counts only when it ends within the listen.
// Bytes that end no line (noise) are dropped too: the reads that follow judge them.
bool UnaskedLineHeard(Run& run) {
  FlushInput(run);
  bool CONTENT = false;
  const float START = ReadTicks(run);
  while (TicksSince(START, ReadTicks(run)) < LISTENTICKS) {
    const int n = run.con.bytesWaiting(METERPORT);
    if (n == 0) run.con.waitForTickOrByte(METERPORT);
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (!byte) continue;
      if (*byte != CRBYTE && *byte != LFBYTE) {
        CONTENT = true;
      } else if (CONTENT) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace morvane
