// The window's side of the console: what the program thread asks (boxes, beep, title) and what
// the window thread reports (keys, clicks, the window closing). Knows no window library.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "console/key_queue.h"
#include "console/presentation.h"
#include "console/screen_picture.h"
#include "console/window/tone_beeper.h"

namespace console::window {

class WindowPresentation final : public Presentation {
 public:
  // ---- Program thread ----
  void attach(const ScreenModel& screen, KeyQueue& keys) override;
  void keyWanted(KeyWait) override {}  // the window thread fills the queue
  bool askYesNo(std::string_view title, std::string_view text) override;
  void tell(std::string_view title, std::string_view text) override;
  void beep() override { beeper_.start(); }
  void setTitle(std::string_view title) override;

  // ---- Window thread ----
  const ScreenModel& screen() const { return *screen_; }
  // A key goes to the open box (Y or N, or Enter, Space or Esc for OK), otherwise to the queue.
  void keyPressed(const std::string& key);
  void clicked(BoxButton button);
  // Every wait of the program ends; boxes answer No; the program ends at its next console call.
  // Also called from the thread that takes the closing signals.
  void windowClosed();
  // The open box, if any, and a count that changes whenever a box opens or closes.
  std::optional<MessageBoxView> box() const;
  uint64_t boxGeneration() const;
  std::optional<std::string> takeNewTitle();
  void quietSound() { beeper_.pauseWhenQuiet(); }

 private:
  bool ask(MessageBoxView box);  // true for Yes or OK
  void answer(bool yes);

  const ScreenModel* screen_ = nullptr;
  KeyQueue* keys_ = nullptr;
  ToneBeeper beeper_;
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<MessageBoxView> box_;
  std::optional<bool> answer_;
  uint64_t boxGeneration_ = 0;
  bool closed_ = false;
  std::optional<std::string> newTitle_;
};

}  // namespace console::window
