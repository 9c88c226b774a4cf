// The screen as a model in memory: 80 x 25 text cells with colours and palette, the cursor and
// the printing rules (wrap, scroll, print zones); in graphics mode the 80 x 30 text grid is also
// painted into the graphics pixels. Presentations only draw what this model holds.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/graphics_screen.h"

namespace console {

struct Cell {
  uint8_t code = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

class ScreenModel {
 public:
  static constexpr int Columns = 80;
  static constexpr int TextRows = 25;
  static constexpr int PaletteSize = 16;
  static constexpr int PrintZoneWidth = 14;
  static constexpr int LastPrintZone = 57;

  ScreenModel();

  // The program thread holds this lock while it changes the model; a presentation on another
  // thread holds it while it reads.
  std::mutex& mutex() const { return mutex_; }

  // ---- Reading ----
  ScreenMode mode() const { return mode_; }
  int rows() const;  // 25 on the text screen, 30 on the graphics screen's text grid
  const Cell& cell(int row, int column) const;  // both from 1
  std::string rowText(int row) const;           // the character codes of one row
  int cursorRow() const;     // where the next character goes
  int cursorColumn() const;
  bool cursorShown() const { return cursorShown_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }
  Rgb paletteColour(int entry) const { return palette_[entry & (PaletteSize - 1)]; }
  bool functionKeyLine() const { return functionKeyLine_; }
  const GraphicsScreen& graphics() const { return graphics_; }
  GraphicsScreen& graphics() { return graphics_; }
  // Counts changes of cells, cursor, colours and mode (the pixels count their own).
  uint64_t generation() const { return generation_; }
  // Counts scrolls, so the line editor can follow text that moved up.
  uint64_t scrollCount() const { return scrollCount_; }

  // ---- Changing (program thread, lock held) ----
  void setMode(ScreenMode mode);  // clears the screen, default colours and palette
  void clear();                   // spaces in the current colours, cursor to row 1, column 1
  void setColors(int foreground, int background);
  void setPalette(int entry, Rgb colour);
  void setFunctionKeyLine(bool shown);
  void setCursorShown(bool shown);
  void moveTo(int row, int column);  // within the screen (the caller checks)
  // One cell at the cursor, then the cursor one column on; a character after the last column
  // goes to column 1 of the next row first.
  void putCharacter(uint8_t code);
  // Column 1 of the next row; on the last scrolling row (all but the bottom row) the rows above
  // the bottom row move up one. On the bottom row the cursor goes to its column 1: it never scrolls.
  void newLine();
  // A whole item: to the next row first when it does not fit on the rest of this one and the
  // cursor is not in column 1; then cell by cell, wrapping.
  void printItem(std::string_view item);
  void nextPrintZone();

 private:
  Cell& at(int row, int column);
  void paint(int row, int column);
  void scrollUp();
  void changed() { ++generation_; }

  mutable std::mutex mutex_;
  ScreenMode mode_ = ScreenMode::Text;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;  // Columns + 1 after the last column was written: the wrap is pending
  bool cursorShown_ = false;
  int foreground_ = 7;
  int background_ = 0;
  std::array<Rgb, PaletteSize> palette_{};
  bool functionKeyLine_ = false;
  GraphicsScreen graphics_;
  uint64_t generation_ = 0;
  uint64_t scrollCount_ = 0;
};

}  // namespace console
