// The line editor of typed answers: echo, Backspace, Tab, Enter, and the answer's quote rules.
// It works on the screen model under the caller's screen lock, one key at a time, and tells the
// caller which keys it refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "console/screen_model.h"

namespace console {

class LineEditor {
 public:
  static constexpr std::size_t MaxLength = 255;
  static constexpr int TabWidth = 8;

  LineEditor(ScreenModel& screen, AnswerKind kind) : screen_(screen), kind_(kind) {}

  // What one key did: Enter ends the answer; a key that leaves the answer as it was (an
  // extended or control key, a comma refused, a character past the 255th, Backspace on
  // nothing) is refused, so that the caller can beep.
  enum class Outcome { Taken, Refused, Ended };

  // Takes one key (the screen lock held).
  Outcome take(std::string_view key);
  // The answer: the typed text, or for a text answer that begins with a double quote, what
  // stands between it and the closing quote.
  std::string answer() const;

 private:
  struct Echo {
    int row;
    int column;
    uint64_t scrolls;  // the screen's scroll count once the character was shown
  };
  void type(char c);
  void erase();
  bool refusesComma() const;  // a text answer takes a comma only inside quotes

  ScreenModel& screen_;
  AnswerKind kind_;
  std::string text_;
  std::vector<Echo> echoes_;
};

}  // namespace console
