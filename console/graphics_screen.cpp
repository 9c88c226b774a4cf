// The 640 x 480 two-colour graphics screen: pixels, lines, boxes, block copies and text cells.
// Coordinates come in as doubles and are rounded halves to even; nothing outside is drawn.
#include "console/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/font.h"

namespace console {

namespace {

// Beyond this distance from the screen a coordinate only steers the direction of a line;
// bounding it keeps the integer arithmetic below exact and free of overflow.
constexpr double CoordinateLimit = 4503599627370496.0;  // 2^52: every double here is whole

using Wide = __int128;

// Rounds to the nearest whole number, halves to even (the default rounding mode).
int64_t RoundCoordinate(double value) {
  return static_cast<int64_t>(std::nearbyint(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

int64_t FloorDivide(Wide numerator, Wide denominator) {  // denominator > 0
  Wide quotient = numerator / denominator;
  if (numerator % denominator != 0 && numerator < 0) --quotient;
  return static_cast<int64_t>(quotient);
}

}  // namespace

bool GraphicsScreen::OnScreen(double x, double y, int width, int height) {
  if (std::isnan(x) || std::isnan(y) || width < 1 || height < 1) return false;
  const int64_t left = RoundCoordinate(x), top = RoundCoordinate(y);
  return left >= 0 && top >= 0 && left + width <= Width && top + height <= Height;
}

void GraphicsScreen::clear() {
  pixels_.fill(0);
  ++generation_;
}

int GraphicsScreen::pixel(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return 0;
  return pixels_[y * Width + x];
}

void GraphicsScreen::set(int x, int y, int colour) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  pixels_[y * Width + x] = colour != 0 ? 1 : 0;
}

// Walks the longer axis one pixel at a time; the shorter axis moves by the exact offset
// rounded to the nearer pixel (halves away from the start point). Only the steps whose
// pixel falls on the screen are visited, so far-off endpoints cost nothing.
void GraphicsScreen::drawLine(double x1, double y1, double x2, double y2, int colour) {
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
  const int64_t startX = RoundCoordinate(x1), startY = RoundCoordinate(y1);
  const int64_t endX = RoundCoordinate(x2), endY = RoundCoordinate(y2);
  const bool xMajor = std::llabs(endX - startX) >= std::llabs(endY - startY);
  const int64_t major0 = xMajor ? startX : startY, minor0 = xMajor ? startY : startX;
  const int64_t majorSpan = (xMajor ? endX : endY) - major0, minorSpan = (xMajor ? endY : endX) - minor0;
  const int64_t majorStep = majorSpan < 0 ? -1 : 1, minorStep = minorSpan < 0 ? -1 : 1;
  const int64_t majorLength = std::llabs(majorSpan), minorLength = std::llabs(minorSpan);
  const int64_t majorSize = xMajor ? Width : Height;

  // The steps i (0..majorLength) whose major coordinate major0 + majorStep * i is on the screen.
  int64_t first = majorStep > 0 ? -major0 : major0 - (majorSize - 1);
  int64_t last = majorStep > 0 ? majorSize - 1 - major0 : major0;
  first = std::max<int64_t>(first, 0);
  last = std::min(last, majorLength);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t offset =
        majorLength == 0 ? 0 : FloorDivide(Wide{2} * i * minorLength + majorLength, Wide{2} * majorLength);
    const int64_t major = major0 + majorStep * i, minor = minor0 + minorStep * offset;
    if (minor < 0 || minor >= (xMajor ? Height : Width)) continue;
    if (xMajor) {
      set(static_cast<int>(major), static_cast<int>(minor), colour);
    } else {
      set(static_cast<int>(minor), static_cast<int>(major), colour);
    }
  }
  ++generation_;
}

void GraphicsScreen::fillBox(double x1, double y1, double x2, double y2, int colour) {
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
  const int64_t left = std::max<int64_t>(std::min(RoundCoordinate(x1), RoundCoordinate(x2)), 0);
  const int64_t right = std::min<int64_t>(std::max(RoundCoordinate(x1), RoundCoordinate(x2)), Width - 1);
  const int64_t top = std::max<int64_t>(std::min(RoundCoordinate(y1), RoundCoordinate(y2)), 0);
  const int64_t bottom = std::min<int64_t>(std::max(RoundCoordinate(y1), RoundCoordinate(y2)), Height - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) set(static_cast<int>(x), static_cast<int>(y), colour);
  }
  ++generation_;
}

// The block spans both corners whichever way round they are given; pixels of it that lie off
// the screen are copied as colour 0. A block larger than the screen is cut to the screen's size.
PixelBlock GraphicsScreen::copyBlock(double x1, double y1, double x2, double y2) const {
  PixelBlock block;
  if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return block;
  const int64_t left = std::min(RoundCoordinate(x1), RoundCoordinate(x2));
  const int64_t top = std::min(RoundCoordinate(y1), RoundCoordinate(y2));
  block.width = static_cast<int>(std::min<int64_t>(std::llabs(RoundCoordinate(x2) - RoundCoordinate(x1)) + 1, Width));
  block.height = static_cast<int>(std::min<int64_t>(std::llabs(RoundCoordinate(y2) - RoundCoordinate(y1)) + 1, Height));
  block.pixels.resize(static_cast<size_t>(block.width) * block.height);
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      const int64_t x = left + column, y = top + row;
      const bool onScreen = x >= 0 && x < Width && y >= 0 && y < Height;
      block.pixels[static_cast<size_t>(row) * block.width + column] =
          onScreen ? static_cast<uint8_t>(pixel(static_cast<int>(x), static_cast<int>(y))) : 0;
    }
  }
  return block;
}

void GraphicsScreen::putXor(double x, double y, const PixelBlock& block) {
  if (std::isnan(x) || std::isnan(y)) return;
  const int64_t left = RoundCoordinate(x), top = RoundCoordinate(y);
  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      const int64_t px = left + column, py = top + row;
      if (px < 0 || px >= Width || py < 0 || py >= Height) continue;
      const uint8_t bit = block.pixels[static_cast<size_t>(row) * block.width + column] & 1;
      pixels_[py * Width + px] ^= bit;
    }
  }
  ++generation_;
}

void GraphicsScreen::drawCell(int row, int column, uint8_t code, int foreground, int background) {
  if (row < 1 || row > TextRows || column < 1 || column > TextColumns) return;
  const auto& glyph = PcFont[code];
  const int left = (column - 1) * GlyphWidth, top = (row - 1) * GlyphHeight;
  for (int y = 0; y < GlyphHeight; ++y) {
    for (int x = 0; x < GlyphWidth; ++x) {
      const bool ink = (glyph[y] >> (7 - x)) & 1;
      set(left + x, top + y, ink ? foreground : background);
    }
  }
  ++generation_;
}

}  // namespace console
