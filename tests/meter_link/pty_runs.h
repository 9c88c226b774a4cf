// What the runs of the real program against a pseudo-terminal instrument share: a capable DPM,
// the answers that suit a run on virtual time, and a closing signal sent at a chosen frame.
#pragma once

#include <sys/types.h>

#include <deque>
#include <future>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tests/meter_link/headless_child.h"
#include "tests/meter_link/pty_instrument.h"

namespace morvane::linktest {

// A DPM with Morvane capability and the configuration word `word`.
SimulatedInstrument& CapableDpm(PtyInstrument& pty, const std::string& word = "4A07");

// The instrument as the runs ended in the middle of a transfer meet it: a DPM with Morvane
// capability, its configuration word 4A06, both parameter lines all zeros.
SimulatedInstrument& DpmWithBlankLines(PtyInstrument& pty);

// With virtual time, pauses take no real time, so an answer to a write that a pause would have
// let settle could still be on its way at the next command's flush, and be taken for its reply.
// Writes followed by a pause get no answer; those followed by a wait for the line end get CR LF.
inline const std::optional<Answer> AS_USUAL, SILENCE = Answer{};
inline const std::deque<std::optional<Answer>> ESTABLISH_ANSWERS = {AS_USUAL, AS_USUAL, SILENCE, AS_USUAL, SILENCE};
// The set-up answered as ESTABLISH_ANSWERS, then the frames after it as `next`.
std::deque<std::optional<Answer>> AfterTheSetUp(std::initializer_list<std::optional<Answer>> next);

// The instrument's side of a run ended by a signal. `closing` goes to the runner as the frame
// `signalledAt` arrives, and the instrument answers it only after a while, as a slow one does:
// the runner has long taken the signal when the transfer goes on. `lastFrameIn` is ready once
// `lastFrame` has arrived: the runner can end before the pseudo-terminal has passed it on.
struct SignalledRun {
  std::promise<pid_t> runner;
  std::promise<void> lastFrameIn;
};

void SignalAtFrame(SimulatedInstrument& meter, SignalledRun& run, const std::string& signalledAt, int closing,
                   const std::string& lastFrame);

// Runs the runner with `keys`, COM2 on `pty`, for a run that SignalAtFrame has set up; stops the
// instrument once the last frame is in (or 10 s after the runner's end).
Outcome RunSignalled(SignalledRun& signalled, PtyInstrument& pty, const std::vector<std::string>& keys,
                     LinkTime time = LinkTime::Virtual);

}  // namespace morvane::linktest
