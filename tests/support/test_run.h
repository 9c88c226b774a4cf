// A run of the program's procedures on a headless console in a fresh scratch directory,
// with the instrument chosen as the start-up chooses it.
// Use it for a step whose files or state the test checks (README.md beside it: which harness when).
#pragma once

#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/start_up.h"
#include "shared/shared_state.h"
#include "tests/support/scratch_directory.h"

struct TestRun {
  explicit TestRun(const std::vector<std::string>& keys = {}, const std::string& METERTYPE_S = "D") : h(keys) {
    morvane::SetInstrument(S, METERTYPE_S);
    S.BASEFILE_S = "t";
  }

  ScratchDirectory dir;  // first made, last removed: the console's files close before it goes
  morvane::SharedState S;
  console::HeadlessConsole h;
  morvane::Run run{S, h.con};

  // The files of the scratch directory, by name.
  std::vector<std::string> Files() const { return ScratchDirectory::names(); }
};
