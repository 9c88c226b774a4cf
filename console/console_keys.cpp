// The Console's keys: polling, waiting, and the line editor, which beeps at every key it refuses.
// A wait for a key also lets an idle printer page out, so printing never waits for a key.
#include "console/console_state.h"
#include "console/line_editor.h"

namespace console {

std::string Console::pollKey() {
  State& s = *state_;
  s.checkpoint();
  if (s.keys.empty()) s.parts.presentation->keyWanted(KeyWait::Key);
  s.checkpoint();
  return s.keys.pop().value_or("");
}

std::string Console::waitKey() {
  State& s = *state_;
  s.checkpoint();
  s.parts.presentation->keyWanted(KeyWait::Key);
  std::optional<std::string> key = s.waitForKey();
  if (!key) s.endRun(WindowClosedExitCode);
  return *key;
}

std::string Console::readLine(AnswerKind kind) {
  State& s = *state_;
  s.checkpoint();
  LineEditor editor(s.screen, kind);
  {
    auto lock = s.lockScreen();
    s.screen.setCursorShown(true);
  }
  s.parts.presentation->keyWanted(KeyWait::Line);
  for (bool ended = false; !ended;) {
    if (s.keys.empty()) s.parts.presentation->keyWanted(KeyWait::LineKey);
    std::optional<std::string> key = s.waitForKey();
    auto lock = s.lockScreen();
    if (!key) {
      s.screen.setCursorShown(false);
      lock.unlock();
      s.endRun(WindowClosedExitCode);
    }
    const LineEditor::Outcome outcome = editor.take(*key);
    lock.unlock();
    // A refused key would otherwise vanish unseen: a comma dropped from "4,0" leaves 40.
    if (outcome == LineEditor::Outcome::Refused) beep();
    ended = outcome == LineEditor::Outcome::Ended;
  }
  auto lock = s.lockScreen();
  s.screen.setCursorShown(false);
  return editor.answer();
}

}  // namespace console
