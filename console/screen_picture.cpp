// Draws the screen model and an open message box into RGB pixels with the PC font.
// The box is laid out on the same 8 x 16 cell grid as the text, centred on the screen.
#include "console/screen_picture.h"

#include <algorithm>

#include "console/font.h"

namespace console {

namespace {

// Text wraps at this width, which fits within the 74 inner columns that LayOut allows at most.
constexpr int MaxBoxTextWidth = 64;  // columns of text inside the box before a line wraps
constexpr Rgb BoxFace{192, 192, 192};
constexpr Rgb BoxInk{0, 0, 0};
constexpr Rgb TitleFace{0, 0, 128};
constexpr Rgb TitleInk{255, 255, 255};
constexpr Rgb ButtonFace{255, 255, 255};

// PC characters of the box's double-line frame.
constexpr uint8_t FrameTopLeft = 0xC9, FrameTopRight = 0xBB, FrameBottomLeft = 0xC8,
                  FrameBottomRight = 0xBC, FrameHorizontal = 0xCD, FrameVertical = 0xBA;

// A button placed on the cell grid; both ButtonAt and drawBox read these places.
struct ButtonPlace {
  BoxButton which;
  std::string label;
  int row, column;  // of the label's first cell, from 1
};

// Where everything of a box goes on a grid of `gridRows` rows of 80 columns.
struct BoxLayout {
  std::vector<std::string> lines;
  int top = 1, left = 1, rows = 0, columns = 0;  // the frame included
  std::vector<ButtonPlace> buttons;
};

// Splits at '\n', then wraps each line at its last space that fits (or cuts a longer word).
std::vector<std::string> WrapLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Take a 70-character line whose last space at or before index 64 is at 60: it gives a
    // 60-character line, and the rest starts at 61 with the space dropped. With no such space, or
    // only one at 0, the word is cut at 64.
    while (static_cast<int>(line.size()) > MaxBoxTextWidth) {
      size_t cut = line.rfind(' ', MaxBoxTextWidth);
      if (cut == std::string::npos || cut == 0) cut = MaxBoxTextWidth;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
    }
    // An empty text still gives one empty line, and a trailing '\n' adds an empty last line.
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

BoxLayout LayOut(const MessageBoxView& box, int gridRows) {
  BoxLayout layout;
  layout.lines = WrapLines(box.text);
  std::vector<std::pair<BoxButton, std::string>> buttons;
  if (box.yesNo) {
    buttons = {{BoxButton::Yes, "[ Yes ]"}, {BoxButton::No, "[ No ]"}};
  } else {
    buttons = {{BoxButton::Ok, "[ OK ]"}};
  }
  // Starting at -2 sums the labels with two columns between them: Yes and No give 7 + 2 + 6 = 15,
  // and OK alone gives 6.
  int buttonsWidth = -2;
  for (const auto& [which, label] : buttons) buttonsWidth += static_cast<int>(label.size()) + 2;
  int inner = std::max(buttonsWidth, static_cast<int>(box.title.size()) + 2);
  for (const auto& line : layout.lines) inner = std::max(inner, static_cast<int>(line.size()));
  // With the frame and a blank column on each side, the cap keeps the box at most 78 columns wide
  // on the 80-column grid.
  inner = std::min(inner, ScreenModel::Columns - 6);
  layout.columns = inner + 4;  // frame and one blank column each side
  // Frame, blank, text, blank, buttons, frame; text lines that do not fit the screen are left out.
  const int textRows = std::min(static_cast<int>(layout.lines.size()), gridRows - 5);
  layout.lines.resize(textRows);
  layout.rows = textRows + 5;
  // Take a 17-character title, one 13-character line, Yes and No, on 25 rows: inner = max(15, 19,
  // 13) = 19, which gives 23 columns, 6 rows, top 10 and left 29. The buttons sit on row 14, Yes
  // from column 33 and No from 42.
  layout.top = (gridRows - layout.rows) / 2 + 1;
  layout.left = (ScreenModel::Columns - layout.columns) / 2 + 1;
  int column = layout.left + (layout.columns - buttonsWidth) / 2;
  for (const auto& [which, label] : buttons) {
    layout.buttons.push_back({which, label, layout.top + layout.rows - 2, column});
    column += static_cast<int>(label.size()) + 2;
  }
  return layout;
}

}  // namespace

BoxButton ButtonAt(const MessageBoxView& box, int pictureHeight, int x, int y) {
  // Negative pixels are refused first because integer division rounds toward zero, which would put
  // pixel -1 in column 1.
  if (x < 0 || y < 0) return BoxButton::None;
  // The box is laid out again from the picture height, as drawBox does, so a click lands on the
  // cells where the buttons were drawn.
  const BoxLayout layout = LayOut(box, pictureHeight / GlyphHeight);
  // With 8 x 16 cells, pixel (260, 210) is row 14, column 33: the Yes button of the example above.
  const int row = y / GlyphHeight + 1, column = x / GlyphWidth + 1;
  for (const auto& button : layout.buttons) {
    if (row == button.row && column >= button.column &&
        column < button.column + static_cast<int>(button.label.size())) {
      return button.which;
    }
  }
  return BoxButton::None;
}

void ScreenPicture::draw(const ScreenModel& screen, const MessageBoxView* box) {
  // The text screen is 25 rows of 16 pixels, 400 high. rgb_ is resized before drawing so the
  // buffer matches the mode.
  height_ = screen.mode() == ScreenMode::Text ? ScreenModel::TextRows * GlyphHeight : GraphicsScreen::Height;
  rgb_.resize(static_cast<size_t>(Width) * height_ * 3);
  if (screen.mode() == ScreenMode::Text) {
    drawText(screen);
  } else {
    drawGraphics(screen);
  }
  placeCursor(screen);
  // The box is drawn last so it covers the screen, and the cursor under it is hidden.
  if (box) {
    drawBox(*box);
    cursor_.shown = false;
  }
}

void ScreenPicture::drawText(const ScreenModel& screen) {
  for (int row = 1; row <= ScreenModel::TextRows; ++row) {
    for (int column = 1; column <= ScreenModel::Columns; ++column) {
      const Cell& cell = screen.cell(row, column);
      drawGlyph(row, column, cell.code, screen.paletteColour(cell.foreground), screen.paletteColour(cell.background));
    }
  }
}

void ScreenPicture::drawGraphics(const ScreenModel& screen) {
  const Rgb colours[2] = {screen.paletteColour(0), screen.paletteColour(1)};
  const auto& pixels = screen.graphics().pixels();
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The pixel's low bit chooses palette entry 0 or 1; pixel i fills bytes 3i to 3i+2.
    const Rgb& colour = colours[pixels[i] & 1];
    rgb_[3 * i] = colour.red;
    rgb_[3 * i + 1] = colour.green;
    rgb_[3 * i + 2] = colour.blue;
  }
}

void ScreenPicture::drawGlyph(int row, int column, uint8_t code, Rgb foreground, Rgb background) {
  const auto& glyph = PcFont[code];
  for (int y = 0; y < GlyphHeight; ++y) {
    // The cell's top-left pixel plus y rows down: row 2, column 3 begins at pixel row 16, x 16.
    uint8_t* out = &rgb_[3 * (static_cast<size_t>((row - 1) * GlyphHeight + y) * Width + (column - 1) * GlyphWidth)];
    for (int x = 0; x < GlyphWidth; ++x, out += 3) {
      // The leftmost pixel is the glyph row's high bit.
      const Rgb& colour = (glyph[y] >> (7 - x)) & 1 ? foreground : background;
      out[0] = colour.red;
      out[1] = colour.green;
      out[2] = colour.blue;
    }
  }
}

void ScreenPicture::placeCursor(const ScreenModel& screen) {
  const int row = std::clamp(screen.cursorRow(), 1, screen.rows());
  const int column = std::clamp(screen.cursorColumn(), 1, ScreenModel::Columns);
  cursor_.shown = screen.cursorShown();
  cursor_.x = (column - 1) * GlyphWidth;
  // These are the bottom two pixel rows of the cell: row 1 gives y 14 and 15.
  cursor_.y = row * GlyphHeight - 2;
  cursor_.width = GlyphWidth;
  cursor_.height = 2;
  // On the text screen the cursor takes the foreground of the cell under it; on the graphics
  // screen it takes palette entry 1.
  cursor_.colour = screen.mode() == ScreenMode::Text ? screen.paletteColour(screen.cell(row, column).foreground)
                                                     : screen.paletteColour(1);
}

void ScreenPicture::drawBox(const MessageBoxView& box) {
  const BoxLayout layout = LayOut(box, height_ / GlyphHeight);
  const int bottom = layout.top + layout.rows - 1, right = layout.left + layout.columns - 1;
  for (int row = layout.top; row <= bottom; ++row) {
    for (int column = layout.left; column <= right; ++column) {
      uint8_t code = ' ';
      // Later tests override earlier ones, so the corner codes, set last, win over the edges.
      if (row == layout.top || row == bottom) code = FrameHorizontal;
      if (column == layout.left || column == right) code = FrameVertical;
      if (row == layout.top && column == layout.left) code = FrameTopLeft;
      if (row == layout.top && column == right) code = FrameTopRight;
      if (row == bottom && column == layout.left) code = FrameBottomLeft;
      if (row == bottom && column == right) code = FrameBottomRight;
      drawGlyph(row, column, code, BoxInk, BoxFace);
    }
  }
  // The title sits in the top edge of the frame, on a bar of its own colour.
  const std::string title = " " + box.title.substr(0, layout.columns - 6) + " ";
  // The title is cut to columns - 6, padded by a space on each side, then centred: 19 characters
  // in a 23-column box start at column 31.
  const int titleColumn = layout.left + (layout.columns - static_cast<int>(title.size())) / 2;
  for (size_t i = 0; i < title.size(); ++i) {
    drawGlyph(layout.top, titleColumn + static_cast<int>(i), static_cast<uint8_t>(title[i]), TitleInk, TitleFace);
  }
  for (size_t line = 0; line < layout.lines.size(); ++line) {
    const std::string& text = layout.lines[line];
    // Text is clipped to the inner width, columns - 4.
    for (int i = 0; i < std::min(static_cast<int>(text.size()), layout.columns - 4); ++i) {
      drawGlyph(layout.top + 2 + static_cast<int>(line), layout.left + 2 + i, static_cast<uint8_t>(text[i]), BoxInk,
                BoxFace);
    }
  }
  for (const auto& button : layout.buttons) {
    for (size_t i = 0; i < button.label.size(); ++i) {
      drawGlyph(button.row, button.column + static_cast<int>(i), static_cast<uint8_t>(button.label[i]), BoxInk,
                ButtonFace);
    }
  }
}

}  // namespace console
