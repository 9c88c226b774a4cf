// The 640 x 480 two-colour graphics screen as pixels in memory, with its 80 x 30 text grid.
// Exact and headless: the window only shows what this model holds.
#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"

namespace console {

class GraphicsScreen {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 480;
  static constexpr int TextRows = 30;
  static constexpr int TextColumns = 80;

  // True when the `width` x `height` pixels from (x, y), rounded halves to even, all lie on the screen.
  static bool OnScreen(double x, double y, int width = 1, int height = 1);

  void clear();  // every pixel to colour 0
  int pixel(int x, int y) const;  // 0 or 1; 0 outside the screen
  // Coordinates are rounded to the nearest pixel, halves to even; what falls outside is not drawn.
  void drawLine(double x1, double y1, double x2, double y2, int colour);
  void fillBox(double x1, double y1, double x2, double y2, int colour);
  PixelBlock copyBlock(double x1, double y1, double x2, double y2) const;  // both corners included
  void putXor(double x, double y, const PixelBlock& block);
  // Paints the whole 8 x 16 cell of text row `row`, column `column` (both from 1): the glyph of
  // character `code` in the foreground colour on the background colour.
  void drawCell(int row, int column, uint8_t code, int foreground, int background);

  const std::array<uint8_t, Width * Height>& pixels() const { return pixels_; }
  // Counts changes, so a presentation redraws only when something changed.
  uint64_t generation() const { return generation_; }

 private:
  void set(int x, int y, int colour);
  std::array<uint8_t, Width * Height> pixels_{};
  uint64_t generation_ = 0;
};

}  // namespace console
