// What the console asks of its presentation (the window, or the headless one of tests and
// scripted runs): showing the screen model, supplying keys, message boxes, the beep, the title.
#pragma once

#include <string_view>

namespace console {

class ScreenModel;
class KeyQueue;

// Why the program is about to take keys.
enum class KeyWait {
  Key,       // one key (waitKey, or pollKey finding the queue empty)
  Line,      // a typed line is about to be read
  LineKey,   // the next key of the typed line being read
};

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Called once by the Console it belongs to: the screen model to draw (read under its lock
  // from another thread) and the key queue to fill (and to close when the window closes).
  virtual void attach(const ScreenModel& screen, KeyQueue& keys) = 0;
  // Called on the program thread each time it is about to take a key. A window does nothing:
  // its own thread fills the queue. The headless presentation shows the screen and supplies the
  // next scripted key, or closes the queue when its script has nothing that fits.
  virtual void keyWanted(KeyWait why) = 0;
  // A system-modal box with Yes and No buttons; true for Yes. The window being closed counts as No.
  virtual bool askYesNo(std::string_view title, std::string_view text) = 0;
  // A box with only an OK button, for the fatal errors.
  virtual void tell(std::string_view title, std::string_view text) = 0;
  // Starts the 0.2 s tone and returns at once (the console then pauses 0.25 s).
  virtual void beep() = 0;
  virtual void setTitle(std::string_view title) = 0;
};

}  // namespace console
