// The presentation without a window: keys come from a key script, and the screens, beeps and
// message boxes are written as text (and the graphics screen as PNG images when asked).
#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "console/key_script.h"
#include "console/presentation.h"

namespace console {

struct MessageBox {
  std::string title;
  std::string text;
};

class HeadlessPresentation final : public Presentation {
 public:
  // Writes to `out`; with `imagesDirectory` set, a graphics screen shown at a key read is also
  // written there as screen-N.png.
  HeadlessPresentation(std::vector<ScriptEntry> script, std::ostream& out, std::string imagesDirectory = {});

  void attach(const ScreenModel& screen, KeyQueue& keys) override;
  // At a key or line read: the screen is written; then, when no key waits, the next scripted
  // key is queued. A script that has run out, or that answers a box where a key is read,
  // closes the window.
  void keyWanted(KeyWait why) override;
  // Written as "--- box TITLE ---" and the text; answered by the script's next entry, which must
  // be {YES} or {NO} (anything else counts as the script running out).
  bool askYesNo(std::string_view title, std::string_view text) override;
  void tell(std::string_view title, std::string_view text) override;
  void beep() override;  // "--- beep ---"
  void setTitle(std::string_view title) override { title_ = title; }

  // "--- screen N ---" and the rows of the text screen, trailing spaces removed (on the graphics
  // screen a marker line, with the image file when one is written, and the 30 rows of its grid).
  // Output that can no longer be written closes the window.
  void writeScreen();
  // A key typed ahead: queued at once, before the program asks (false when the queue is full).
  bool typeAhead(std::string key);
  // The user closes the window now, wherever the program is (from any thread).
  void closeWindow();
  bool ranOut() const { return ranOut_; }
  int beeps() const { return beeps_; }
  const std::vector<MessageBox>& boxes() const { return boxes_; }
  const std::string& title() const { return title_; }

 private:
  void endOfScript();
  void writeBox(std::string_view title, std::string_view text);
  std::string writeImage();

  std::deque<ScriptEntry> script_;
  std::deque<std::string> typing_;  // the rest of a typed line, one key each
  std::ostream& out_;
  std::string imagesDirectory_;
  const ScreenModel* screen_ = nullptr;
  KeyQueue* keys_ = nullptr;
  bool ranOut_ = false;
  int beeps_ = 0;
  int screens_ = 0;
  std::vector<MessageBox> boxes_;
  std::string title_;
};

}  // namespace console
