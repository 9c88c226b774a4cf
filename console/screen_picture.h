// The screen as the window shows it: RGB pixels of the text screen (640 x 400) or the graphics
// screen (640 x 480), with a message box drawn over it while one is open. No window library here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_model.h"

namespace console {

// A message box waiting for its answer: Yes and No buttons, or only OK.
struct MessageBoxView {
  std::string title;
  std::string text;  // lines separated by '\n'
  bool yesNo = true;
  bool operator==(const MessageBoxView&) const = default;
};

enum class BoxButton { None, Yes, No, Ok };

// The button of the box at pixel (x, y) of a picture `pictureHeight` pixels high.
BoxButton ButtonAt(const MessageBoxView& box, int pictureHeight, int x, int y);

class ScreenPicture {
 public:
  static constexpr int Width = 640;

  // Draws the model (the caller holds its lock) and the box, if any, over it.
  void draw(const ScreenModel& screen, const MessageBoxView* box);

  int height() const { return height_; }
  // Row by row from the top, three bytes (red, green, blue) a pixel.
  const std::vector<uint8_t>& rgb() const { return rgb_; }

  // The text cursor as drawn at the last draw: the two bottom pixel rows of its cell, in the
  // cell's foreground colour. Not shown while a box is open or when the model hides it.
  struct Cursor {
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;  // pixels, from the top-left corner
    Rgb colour;
  };
  const Cursor& cursor() const { return cursor_; }

 private:
  void drawText(const ScreenModel& screen);
  void drawGraphics(const ScreenModel& screen);
  void drawBox(const MessageBoxView& box);
  void drawGlyph(int row, int column, uint8_t code, Rgb foreground, Rgb background);
  void placeCursor(const ScreenModel& screen);

  int height_ = 400;
  std::vector<uint8_t> rgb_ = std::vector<uint8_t>(Width * 400 * 3);
  Cursor cursor_;
};

}  // namespace console
