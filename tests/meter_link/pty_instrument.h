// The simulated instrument on a pseudo-terminal, answering from its own thread, for runs of
// the real program: the program opens the device side named by path().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <thread>

#include "tests/meter_link/simulated_instrument.h"

namespace morvane::linktest {

class PtyInstrument {
 public:
  // Answers are sent at once; the answer delays are for the in-memory port only. A stream
  // line makes an instrument in continuous-output mode from the start.
  explicit PtyInstrument(std::string streamLine = {});
  ~PtyInstrument();
  PtyInstrument(const PtyInstrument&) = delete;
  PtyInstrument& operator=(const PtyInstrument&) = delete;

  const std::string& path() const { return path_; }
  // The instrument, to set up before the run and to inspect once stop() has returned.
  SimulatedInstrument& instrument() { return instrument_; }
  // Ends the answering thread; further bytes are not taken.
  void stop();

  // The line goes dead, as when an adapter is pulled, once the instrument has taken this many
  // bytes: the controlling side is closed, so the program's writes fail. Set before the run.
  std::optional<std::size_t> hangsUpAfterBytes;
  // Continuous output: while not empty, this is sent ten times a second besides any answer.
  // Given to the constructor, or set from the instrument's callbacks (they run on its thread).
  std::string streamLine;

 private:
  void serve();
  void hangUp();

  int master_ = -1;
  int keepOpen_ = -1;  // the device side held open, so the controlling side never hangs up
  int stopPipe_[2] = {-1, -1};
  std::string path_;
  SimulatedInstrument instrument_;
  std::thread server_;
};

// The instrument as the runs ended in the middle of a transfer meet it: a DPM with Morvane
// capability, its configuration word 4A06, both parameter lines all zeros.
SimulatedInstrument& DpmWithBlankLines(PtyInstrument& pty);

}  // namespace morvane::linktest
