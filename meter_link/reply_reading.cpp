// The receive loops: one reply line, the wait for a line end, and the set-up's listen for an
// instrument that sends by itself, each a receiver on the one loop that reads the port in batches.
#include <optional>

#include "console/console.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"

namespace morvane {
namespace {

constexpr uint8_t CRBYTE = 13;
constexpr uint8_t LFBYTE = 10;

// What the receive loop hands its bytes to, and how long it waits for the next batch.
class Receiver {
 public:
  virtual ~Receiver() = default;
  // One byte; true once the receiver has what it waits for.
  virtual bool take(uint8_t byte) = 0;
  // The wait for the next batch lasts waitTicks() from the tick reading this gives: by default
  // from `T`, the wait's own start, so that the receive ends after that long with no byte.
  virtual float waitStart(float T) const { return T; }
  virtual float waitTicks() const { return QUIETTICKS; }
};

// From T0, waits until bytes are waiting or TICKS pass. Returns the number waiting, 0 when the
// wait ran out. Sleeps between ticks instead of spinning; what is read and when the wait ends
// are those of continuous polling.
int AwaitBatch(Run& run, float T0, float TICKS) {
  for (;;) {
    const float T = ReadTicks(run);
    const int n = run.con.bytesWaiting(METERPORT);
    if (n > 0 || TicksSince(T0, T) >= TICKS) return n;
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

// The one receive loop: reads each batch of what is waiting whole, a byte at a time, and ends
// when a wait for the next batch runs out, at the bound, or after the batch in which the receiver
// got what it waits for. The bytes after that one are read and dropped unseen, so that what the
// receiver concludes does not depend on where the batches fall.
void Receive(Run& run, Receiver& receiver) {
  ReceiveBound bound(run);
  for (;;) {
    const int n = AwaitBatch(run, receiver.waitStart(ReadTicks(run)), receiver.waitTicks());
    if (n == 0) return;
    bool DONE = false;
    for (int i = 0; i < n; ++i) {
      const std::optional<uint8_t> byte = run.con.readSerialByte(METERPORT);
      if (byte && !DONE) DONE = receiver.take(*byte);
    }
    if (DONE || bound.reached()) return;
  }
}

// Bytes into lines for ClassifyLine. A line ends at CR, or at an LF that follows text; an LF
// that follows none (the LF of a CR LF, line feeds alone) ends no line and is dropped.
class LineCollector {
 public:
  // The end of a line when `byte` ends one; its text is then in `line`.
  std::optional<LineEnd> take(uint8_t byte) {
    if (byte == CRBYTE || (byte == LFBYTE && text_)) {
      text_ = false;
      return byte == CRBYTE ? LineEnd::CR : LineEnd::LF;
    }
    if (byte != LFBYTE) {
      text_ = true;
      AppendToLine(line, static_cast<char>(byte));
    }
    return std::nullopt;
  }

  std::string line;  // the line's text so far, after the text of any line that ran on into it

 private:
  bool text_ = false;  // text came since the last line end
};

// The reply line and whether a line came unasked, judged line by line.
class ReplyReceiver final : public Receiver {
 public:
  bool take(uint8_t byte) override {
    const std::optional<LineEnd> END = lines_.take(byte);
    if (!END) return false;
    switch (ClassifyLine(place(), lines_.line, *END)) {
      case LineKind::RunsOn:
        ranOn_ = true;
        AppendToLine(lines_.line, '\n');
        return false;
      case LineKind::Unasked:
        unasked = true;
        return true;
      case LineKind::Reply:
        reply = lines_.line;
        break;
      case LineKind::OwnFrame:
        reply.reset();  // the line taken was the end of the frame before, sent back late
        break;
      case LineKind::PassOver:
        break;
    }
    lines_.line.clear();
    return false;
  }

  std::optional<std::string> reply;
  bool unasked = false;

 private:
  LinePlace place() const {
    if (reply) return LinePlace::AfterReply;
    return ranOn_ ? LinePlace::RunningOn : LinePlace::BeforeReply;
  }

  LineCollector lines_;
  bool ranOn_ = false;  // a line ended by LF alone has run on into the reply line
};

// Done once a CR and an LF came, in either order and in any batches.
class LineEndReceiver final : public Receiver {
 public:
  bool take(uint8_t byte) override {
    crSeen_ = crSeen_ || byte == CRBYTE;
    lfSeen_ = lfSeen_ || byte == LFBYTE;
    return crSeen_ && lfSeen_;
  }

 private:
  bool crSeen_ = false;
  bool lfSeen_ = false;
};

// The listen: LISTENTICKS from its start, and as long again after a first line, since an
// instrument in continuous output sends a second one within that time and a single line (a
// power-on banner) is no stream. Done at the second line.
class ListenReceiver final : public Receiver {
 public:
  explicit ListenReceiver(Run& run) : run_(run), start_(ReadTicks(run)) {}

  bool take(uint8_t byte) override {
    const std::optional<LineEnd> END = lines_.take(byte);
    if (!END) return false;
    const LineKind KIND = ClassifyLine(LinePlace::Listen, lines_.line, *END);
    lines_.line.clear();
    if (KIND != LineKind::Unasked) return false;
    if (++linesHeard_ == 2) return true;
    start_ = ReadTicks(run_);  // the first line: listen once more as long
    return false;
  }
  float waitStart(float) const override { return start_; }
  float waitTicks() const override { return LISTENTICKS; }
  bool heardAStream() const { return linesHeard_ > 1; }

 private:
  Run& run_;
  LineCollector lines_;
  float start_;         // the tick reading the listen counts from
  int linesHeard_ = 0;  // lines with text
};

}  // namespace

// Lines are judged by ClassifyLine as they end. The reply is the first line that ends at CR and
// is none of those passed over; the read goes on until the line falls quiet, and a frame of the
// program's own that follows withdraws it. It ends early at a line that came unasked: an
// instrument that sends by itself never falls quiet.
std::string ReadReply(Run& run) {
  ReplyReceiver receiver;
  Receive(run, receiver);
  run.S.UNASKEDLINE = receiver.unasked ? 1 : 0;
  return receiver.reply.value_or(std::string());
}

// The whole batch that completes the pair is consumed.
void WaitForLineEnd(Run& run) {
  LineEndReceiver lineEnd;
  Receive(run, lineEnd);
}

// What waits from before is dropped first; a line counts only when it ends within the listen.
// Bytes that end no line (noise) are dropped too: the reads that follow judge them.
bool UnaskedLineHeard(Run& run) {
  FlushInput(run);
  ListenReceiver listen(run);
  Receive(run, listen);
  return listen.heardAStream();
}

}  // namespace morvane
