// The screen model's printing rules: cells, cursor, wrap, scroll and print zones.
// The text screen has 16 colours; the graphics screen two, with its text grid of 30 rows.
#include "console/screen_model.h"

#include <algorithm>

namespace console {
namespace {

// In graphics mode rows() returns this height, so setMode sizes cells_ to 80 x 30 cells there and
// 80 x 25 on the text screen.
constexpr int GraphicsTextRows = GraphicsScreen::TextRows;

// The sixteen colours of the text screen before any palette change.
constexpr std::array<Rgb, ScreenModel::PaletteSize> TextPalette = {{
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// The two-colour graphics screen: 0 black, 1 white (the rest repeat them).
std::array<Rgb, ScreenModel::PaletteSize> GraphicsPalette() {
  std::array<Rgb, ScreenModel::PaletteSize> palette{};
  // Even entries are black and odd ones white, so colour 14 draws black and colour 15 white.
  for (int entry = 0; entry < ScreenModel::PaletteSize; ++entry)
    palette[entry] = (entry % 2) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
  return palette;
}

}  // namespace

ScreenModel::ScreenModel() { setMode(ScreenMode::Text); }

int ScreenModel::rows() const { return mode_ == ScreenMode::Text ? TextRows : GraphicsTextRows; }

// Row-major from 1, with no range check: row 2, column 1 is index 80. Callers keep row within
// rows() and column within Columns.
const Cell& ScreenModel::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
}

Cell& ScreenModel::at(int row, int column) {
  return cells_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
}

std::string ScreenModel::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= Columns; ++column) text += static_cast<char>(cell(row, column).code);
  return text;
}

// While a wrap is pending, this reports where the next character will go: row 10 gives row 11. The
// last scrolling row moves its text up and the bottom row stays put, so both report their own row.
int ScreenModel::cursorRow() const {
  if (column_ <= Columns) return row_;
  return row_ < rows() - 1 ? row_ + 1 : row_;
}

int ScreenModel::cursorColumn() const { return column_ <= Columns ? column_ : 1; }

// mode_ is set first because rows() reads it to size cells_; clear() then fills the cells in the
// reset colours.
void ScreenModel::setMode(ScreenMode mode) {
  mode_ = mode;
  if (mode == ScreenMode::Text) {
    palette_ = TextPalette;
    foreground_ = 7;
  } else {
    palette_ = GraphicsPalette();
    foreground_ = 1;
  }
  background_ = 0;
  cells_.assign(static_cast<std::size_t>(rows() * Columns), Cell{});
  clear();
}

void ScreenModel::clear() {
  const Cell blank{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  std::fill(cells_.begin(), cells_.end(), blank);
  if (mode_ == ScreenMode::Graphics) graphics_.clear();
  row_ = 1;
  column_ = 1;
  changed();
}

void ScreenModel::setColors(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
  changed();
}

void ScreenModel::setPalette(int entry, Rgb colour) {
  palette_[entry & (PaletteSize - 1)] = colour;
  changed();
}

void ScreenModel::setFunctionKeyLine(bool shown) {
  functionKeyLine_ = shown;
  changed();
}

void ScreenModel::setCursorShown(bool shown) {
  if (cursorShown_ == shown) return;
  cursorShown_ = shown;
  changed();
}

void ScreenModel::moveTo(int row, int column) {
  row_ = row;
  column_ = column;
  changed();
}

void ScreenModel::paint(int row, int column) {
  if (mode_ != ScreenMode::Graphics) return;
  const Cell& c = cell(row, column);
  graphics_.drawCell(row, column, c.code, c.foreground, c.background);
}

void ScreenModel::putCharacter(uint8_t code) {
  if (column_ > Columns) newLine();
  // The wrap waits for the next character, so writing column 80 leaves column_ at 81 without
  // scrolling yet. The cell is stored before paint, which reads it back.
  at(row_, column_) = Cell{code, static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  paint(row_, column_);
  ++column_;
  changed();
}

void ScreenModel::newLine() {
  column_ = 1;
  const int bottomRow = rows();
  if (row_ < bottomRow - 1) {
    ++row_;
  } else if (row_ == bottomRow - 1) {
    scrollUp();
  }
  changed();
}

// Rows 2 to rows()-1 move up one and row rows()-1 is blanked in the current colours; the bottom
// row is untouched. The pixels are separate from the cells, so every scrolling row is painted
// again.
void ScreenModel::scrollUp() {
  const int scrollingRows = rows() - 1;
  const auto rowStart = [&](int row) { return cells_.begin() + (row - 1) * Columns; };
  std::copy(rowStart(2), rowStart(scrollingRows + 1), rowStart(1));
  const Cell blank{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  std::fill(rowStart(scrollingRows), rowStart(scrollingRows + 1), blank);
  if (mode_ == ScreenMode::Graphics)
    for (int row = 1; row <= scrollingRows; ++row)
      for (int column = 1; column <= Columns; ++column) paint(row, column);
  ++scrollCount_;
}

void ScreenModel::printItem(std::string_view item) {
  // At column 70 an item of 12 characters would need columns 70 to 81: 69 + 12 = 81 > 80 starts a
  // new row first. An item longer than a row, printed from column 1, simply wraps.
  if (column_ > 1 && column_ - 1 + static_cast<int>(item.size()) > Columns) newLine();
  for (char c : item) putCharacter(static_cast<uint8_t>(c));
}

void ScreenModel::nextPrintZone() {
  // Zones start at columns 1, 15, 29, 43 and 57. From column 20, (19 / 14 + 1) * 14 + 1 = 29, so
  // spaces run up to column 29; from column 57 the next zone would be 71, past the last, so a new
  // line is taken instead.
  const int zone = ((column_ - 1) / PrintZoneWidth + 1) * PrintZoneWidth + 1;
  if (zone > LastPrintZone) {
    newLine();
    return;
  }
  while (column_ < zone) putCharacter(' ');
}

}  // namespace console
