// A run of the program's routines on a headless console: keys from a script, a fresh
// shared state, and every screen the run showed (at each key or line it read), in order.
// Use it for what the user is shown (README.md beside it: which harness when).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/headless.h"
#include "shared/shared_state.h"

namespace morvane::scripted {

using Rows = std::vector<std::string>;  // screen rows from row 1, trailing spaces removed

// What the presentation showed, in order: a screen, a beep or a message box.
struct Shown {
  enum class Kind { Screen, Beep, Box };
  Kind kind;
  Rows rows;  // Screen: every row of it; Box: title and text
};

std::vector<Shown> ParseTranscript(const std::string& transcript);

struct ScriptedRun {
  explicit ScriptedRun(const std::vector<std::string>& keyScript);

  // Runs `body` until it returns or the run ends (the script running out ends it too).
  template <typename Body>
  std::optional<int> run(Body body) {
    return h.runToEnd([&] { body(r); });
  }

  std::vector<Shown> shown() const { return ParseTranscript(h.transcript()); }
  std::vector<Rows> screens() const;  // the screens alone
  // The screen rows printed so far, without the empty rows at the bottom.
  Rows rowsInUse() const;

  console::HeadlessConsole h;
  SharedState S;
  Run r{S, h.con};
};

}  // namespace morvane::scripted
