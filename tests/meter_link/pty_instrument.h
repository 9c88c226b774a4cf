// The simulated instrument on a pseudo-terminal, answering from its own thread, for runs of
// the real program: the program opens the device side named by path().
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/meter_link/simulated_instrument.h"

namespace morvane::linktest {

class PtyInstrument {
 public:
  // Answers go out after their delays, each after the one before it, as an instrument answers
  // its commands in turn. A stream line makes an instrument in continuous-output mode from the
  // start, sending it every `streamInterval`.
  explicit PtyInstrument(std::string streamLine = {},
                         std::chrono::milliseconds streamInterval = std::chrono::milliseconds(100));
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
  // Continuous output: while not empty, this is sent every streamInterval besides any answer
  // (a byte alone every 50 ms is line noise). Given to the constructor, or set from the
  // instrument's callbacks (they run on its thread).
  std::string streamLine;
  std::chrono::milliseconds streamInterval;
  // The stream falls silent after this many lines (one: a power-on banner). Set before the run.
  std::optional<std::size_t> streamLines;
  // The stream's first line comes streamInterval after the program has set the port up (its speed
  // 9600 baud), not after the instrument was made, so that it surely meets the set-up's listen.
  // Set before the run.
  bool streamFromPortSetUp = false;
  // When each line of the stream went out; read once stop() has returned.
  std::vector<std::chrono::steady_clock::time_point> streamSent;
  // A two-wire line: every byte the program sends comes back to it at once. Set before the run.
  bool echoes = false;

 private:
  using Clock = std::chrono::steady_clock;
  void serve();
  void hangUp();
  void send(std::string_view bytes);
  // The answer's chunks, each due at its delay but never before the chunk queued before it.
  void queue(const Answer& answer);
  void sendWhatIsDue();
  // Sends the stream's line when it is due, once the stream has begun and until its lines run out.
  void streamWhenDue();
  bool portSetUp() const;
  // When the thread must wake next without bytes from the program; nullopt: only for them.
  std::optional<Clock::time_point> nextWake() const;

  int master_ = -1;
  int keepOpen_ = -1;  // the device side held open, so the controlling side never hangs up
  int stopPipe_[2] = {-1, -1};
  std::string path_;
  SimulatedInstrument instrument_;
  std::deque<std::pair<Clock::time_point, std::string>> due_;  // in the order they go out
  Clock::time_point nextLine_;
  bool streamBegun_ = false;  // with streamFromPortSetUp, once the program has set the port up
  std::thread server_;
};

}  // namespace morvane::linktest
