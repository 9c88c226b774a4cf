// The window's side of the console: message boxes answered on the window thread, keys into the
// queue, the title handed over, and the window's closing passed on to the program thread.
#include "console/window/window_presentation.h"

#include <utility>

#include "console/keys.h"

namespace console::window {

void WindowPresentation::attach(const ScreenModel& screen, KeyQueue& keys) {
  screen_ = &screen;
  keys_ = &keys;
}

bool WindowPresentation::askYesNo(std::string_view title, std::string_view text) {
  return ask({std::string(title), std::string(text), true});
}

void WindowPresentation::tell(std::string_view title, std::string_view text) {
  ask({std::string(title), std::string(text), false});
}

// Waits, without spinning, for the window thread to answer; a closed window answers No.
bool WindowPresentation::ask(MessageBoxView box) {
  std::unique_lock lock(mutex_);
  if (closed_) return false;
  box_ = std::move(box);
  answer_.reset();
  ++boxGeneration_;
  answered_.wait(lock, [&] { return answer_.has_value() || closed_; });
  const bool yes = answer_.value_or(false);
  box_.reset();
  answer_.reset();
  ++boxGeneration_;
  return yes;
}

void WindowPresentation::setTitle(std::string_view title) {
  std::lock_guard lock(mutex_);
  newTitle_ = std::string(title);
}

void WindowPresentation::answer(bool yes) {
  {
    std::lock_guard lock(mutex_);
    if (!box_ || answer_) return;
    answer_ = yes;
  }
  answered_.notify_all();
}

void WindowPresentation::keyPressed(const std::string& key) {
  std::optional<MessageBoxView> open = box();
  if (!open) {
    keys_->push(key);  // a sixteenth waiting key is dropped
    return;
  }
  if (key.size() != 1) return;
  const char c = key[0];
  if (open->yesNo) {
    if (c == 'y' || c == 'Y') answer(true);
    if (c == 'n' || c == 'N') answer(false);
  } else if (c == EnterKey || c == EscapeKey || c == ' ' || c == 'o' || c == 'O') {
    answer(true);
  }
}

void WindowPresentation::clicked(BoxButton button) {
  if (button == BoxButton::Yes || button == BoxButton::Ok) answer(true);
  if (button == BoxButton::No) answer(false);
}

void WindowPresentation::windowClosed() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  answered_.notify_all();
  keys_->close();
}

std::optional<MessageBoxView> WindowPresentation::box() const {
  std::lock_guard lock(mutex_);
  return box_;
}

uint64_t WindowPresentation::boxGeneration() const {
  std::lock_guard lock(mutex_);
  return boxGeneration_;
}

std::optional<std::string> WindowPresentation::takeNewTitle() {
  std::lock_guard lock(mutex_);
  return std::exchange(newTitle_, std::nullopt);
}

}  // namespace console::window
