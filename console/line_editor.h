// The line editor of typed answers: echo, Backspace, Tab, Enter, and the answer's quote rules.
// It works on the screen model under the caller's screen lock, one key at a time.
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

  // Takes one key (the screen lock held); true when Enter ended the answer.
  bool take(std::string_view key);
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
  bool insideQuotes() const;

  ScreenModel& screen_;
  AnswerKind kind_;
  std::string text_;
  std::vector<Echo> echoes_;
};

}  // namespace console
