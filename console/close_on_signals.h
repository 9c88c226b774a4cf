// Ctrl-C (SIGINT), a terminal hung up (SIGHUP) and a shutdown (SIGTERM) end a run as closing its
// window does: a held transfer finishes, unfinished output files are discarded, the exit code is 0.
#pragma once

#include <signal.h>

#include <functional>
#include <thread>

#include "console/forced_end.h"

namespace console {

// The three signals, as a set.
sigset_t CloseSignals();

// Blocks the three signals in the calling thread and in every thread it starts from then on, so
// that they wait for a CloseOnSignals instead of ending the process. A thread started earlier
// keeps their usual action: call this first in main, before a library can start threads.
void BlockCloseSignals();

// While it lives, each of the three signals (also one that came while they were blocked) calls
// `close` on a thread of its own, never in a signal handler; the thread sleeps until a signal
// comes. Blocks the signals itself (see BlockCloseSignals). A signal that the process ignores
// (as under nohup) stays ignored. A run still going `forceEndSeconds` after the first signal is
// ended by that signal's usual action, its unfinished temporaries and its lock file removed first
// (PrepareForcedEnd).
class CloseOnSignals {
 public:
  explicit CloseOnSignals(std::function<void()> close, double forceEndSeconds = ForceEndSecondsAfterClose);
  ~CloseOnSignals();
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  void watch();

  std::function<void()> close_;
  double forceEndSeconds_;
  int signals_ = -1;  // the signals, read as they come
  int stop_ = -1;     // written by the destructor to end the watch
  std::thread watcher_;
};

}  // namespace console
