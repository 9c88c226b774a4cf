// The headless presentation: scripted keys in, screens, beeps and boxes out as text.
// The screen is written out at every wait for a key or a line, not at each key of a typed line.
#include "console/headless_presentation.h"

#include <mutex>

#include "console/key_queue.h"
#include "console/keys.h"
#include "console/screen_image.h"
#include "console/screen_model.h"

namespace console {
namespace {

// A cell as one byte of the dump: control codes would break the lines, so they show as '?'
// (the zero character, which shows blank on the screen, as a space).
char DumpCharacter(uint8_t code) {
  if (code == 0) return ' ';
  if (code < 32 || code == 127) return '?';
  return static_cast<char>(code);
}

}  // namespace

HeadlessPresentation::HeadlessPresentation(std::vector<ScriptEntry> script, std::ostream& out,
                                           std::string imagesDirectory)
    : script_(script.begin(), script.end()), out_(out), imagesDirectory_(std::move(imagesDirectory)) {}

void HeadlessPresentation::attach(const ScreenModel& screen, KeyQueue& keys) {
  screen_ = &screen;
  keys_ = &keys;
}

void HeadlessPresentation::keyWanted(KeyWait why) {
  if (why != KeyWait::LineKey) writeScreen();
  if (!keys_->empty() || keys_->closed()) return;
  if (typing_.empty()) {
    if (script_.empty()) return endOfScript();
    ScriptEntry entry = std::move(script_.front());
    switch (entry.kind) {
      case ScriptEntry::Kind::Typed:
        for (char c : entry.keys) typing_.emplace_back(1, c);
        typing_.emplace_back(1, EnterKey);
        break;
      case ScriptEntry::Kind::Key:
        typing_.push_back(std::move(entry.keys));
        break;
      case ScriptEntry::Kind::Close:
        script_.pop_front();
        keys_->close();
        return;
      case ScriptEntry::Kind::Yes:
      case ScriptEntry::Kind::No:
        out_ << "--- the script answers a message box, but the program reads a key ---\n";
        return endOfScript();
    }
    script_.pop_front();
  }
  keys_->push(std::move(typing_.front()));
  typing_.pop_front();
}

bool HeadlessPresentation::askYesNo(std::string_view title, std::string_view text) {
  writeBox(title, text);
  if (script_.empty() || (script_.front().kind != ScriptEntry::Kind::Yes &&
                          script_.front().kind != ScriptEntry::Kind::No)) {
    endOfScript();
    return false;
  }
  const bool yes = script_.front().kind == ScriptEntry::Kind::Yes;
  script_.pop_front();
  return yes;
}

bool HeadlessPresentation::typeAhead(std::string key) { return keys_->push(std::move(key)); }

void HeadlessPresentation::closeWindow() { keys_->close(); }

void HeadlessPresentation::tell(std::string_view title, std::string_view text) { writeBox(title, text); }

void HeadlessPresentation::beep() {
  ++beeps_;
  out_ << "--- beep ---\n";
}

void HeadlessPresentation::endOfScript() {
  ranOut_ = true;
  keys_->close();
}

void HeadlessPresentation::writeBox(std::string_view title, std::string_view text) {
  boxes_.push_back({std::string(title), std::string(text)});
  out_ << "--- box " << title << " ---\n" << text << "\n";
}

void HeadlessPresentation::writeScreen() {
  std::lock_guard lock(screen_->mutex());
  ++screens_;
  out_ << "--- screen " << screens_ << " ---\n";
  if (screen_->mode() == ScreenMode::Graphics) {
    const std::string image = writeImage();
    out_ << "--- graphics screen" << (image.empty() ? "" : ", image " + image) << " ---\n";
  }
  for (int row = 1; row <= screen_->rows(); ++row) {
    std::string text;
    for (int column = 1; column <= ScreenModel::Columns; ++column)
      text += DumpCharacter(screen_->cell(row, column).code);
    text.erase(text.find_last_not_of(' ') + 1);
    out_ << text << "\n";
  }
  out_.flush();
  // No one reads the screens any more (the reader of a pipe has quit): the run ends as when its
  // window is closed.
  if (!out_) closeWindow();
}

// The graphics screen as DIR/screen-N.png; the file name, or empty.
std::string HeadlessPresentation::writeImage() {
  if (imagesDirectory_.empty()) return {};
  const std::string path = imagesDirectory_ + "/screen-" + std::to_string(screens_) + ".png";
  return WriteGraphicsScreenPng(screen_->graphics(), path) ? path : std::string{};
}

}  // namespace console
