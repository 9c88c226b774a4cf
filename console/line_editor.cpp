// Editing keys of the typed answer and the rules that turn the typed text into the answer.
// Backspace takes back exactly what was echoed, even after the screen has scrolled.
#include "console/line_editor.h"

#include <algorithm>

namespace console {

LineEditor::Outcome LineEditor::take(std::string_view key) {
  if (key.size() != 1) return Outcome::Refused;  // extended keys do not edit
  const auto code = static_cast<uint8_t>(key[0]);
  if (code == static_cast<uint8_t>(EnterKey)) {
    screen_.newLine();
    return Outcome::Ended;
  }
  const std::size_t lengthBefore = text_.size();
  if (code == static_cast<uint8_t>(BackspaceKey)) {
    erase();
  } else if (code == static_cast<uint8_t>(TabKey)) {
    do type(' ');
    while ((screen_.cursorColumn() - 1) % TabWidth != 0 && text_.size() < MaxLength);
  } else if (code >= 32 && code != 127 && !(code == ',' && refusesComma())) {
    type(static_cast<char>(code));
  }
  // Every key that edits changes the length: typing adds, Backspace takes away.
  return text_.size() == lengthBefore ? Outcome::Refused : Outcome::Taken;
}

void LineEditor::type(char c) {
  if (text_.size() >= MaxLength) return;
  const int row = screen_.cursorRow();
  const int column = screen_.cursorColumn();
  screen_.putCharacter(static_cast<uint8_t>(c));
  echoes_.push_back(Echo{row, column, screen_.scrollCount()});
  text_ += c;
}

void LineEditor::erase() {
  if (text_.empty()) return;
  const Echo echo = echoes_.back();
  echoes_.pop_back();
  text_.pop_back();
  const auto scrolledSince = static_cast<int>(screen_.scrollCount() - echo.scrolls);
  const int row = echo.row - scrolledSince;
  if (row < 1) return;  // the character has scrolled off the screen
  screen_.moveTo(row, echo.column);
  screen_.putCharacter(' ');
  screen_.moveTo(row, echo.column);
}

bool LineEditor::refusesComma() const {
  const bool insideQuotes = std::count(text_.begin(), text_.end(), '"') % 2 == 1;
  return kind_ == AnswerKind::Text && !insideQuotes;
}

std::string LineEditor::answer() const {
  if (kind_ == AnswerKind::Text && !text_.empty() && text_[0] == '"') {
    const std::size_t closing = text_.find('"', 1);
    return text_.substr(1, closing == std::string::npos ? std::string::npos : closing - 1);
  }
  return text_;
}

}  // namespace console
