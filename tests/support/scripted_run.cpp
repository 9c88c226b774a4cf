// The scripted runs of the tests and the reading of the headless transcript:
// screens, beeps and boxes in the order the presentation showed them.
#include "tests/support/scripted_run.h"

#include <sstream>

namespace morvane::scripted {

std::vector<Shown> ParseTranscript(const std::string& transcript) {
  std::vector<Shown> shown;
  std::istringstream in(transcript);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "--- beep ---") {
      shown.push_back({Shown::Kind::Beep, {}});
    } else if (line.starts_with("--- box ")) {
      std::string text;
      std::getline(in, text);
      shown.push_back({Shown::Kind::Box, {line, text}});
    } else if (line.starts_with("--- screen ")) {
      Shown screen{Shown::Kind::Screen, {}};
      int rows = 25;
      if (std::getline(in, line)) {
        // A graphics screen: its marker line, then the 30 rows of its text grid.
        if (line.starts_with("--- graphics screen")) rows = 30;
        else screen.rows.push_back(line);
      }
      while (static_cast<int>(screen.rows.size()) < rows && std::getline(in, line)) screen.rows.push_back(line);
      shown.push_back(std::move(screen));
    }
  }
  return shown;
}

ScriptedRun::ScriptedRun(const std::vector<std::string>& keyScript) : h(keyScript) {}

std::vector<Rows> ScriptedRun::screens() const {
  std::vector<Rows> screens;
  for (Shown& item : shown()) {
    if (item.kind == Shown::Kind::Screen) screens.push_back(std::move(item.rows));
  }
  return screens;
}

Rows ScriptedRun::rowsInUse() const {
  Rows rows = h.rows();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace morvane::scripted
