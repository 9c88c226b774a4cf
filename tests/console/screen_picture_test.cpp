// Tests of the screen picture the window shows: text cells through the palette, graphics
// pixels, the cursor's place, and the message box with its buttons under the mouse.
#include "console/screen_picture.h"

#include <gtest/gtest.h>

#include "console/font.h"

namespace {

using console::BoxButton;
using console::MessageBoxView;
using console::Rgb;
using console::ScreenModel;
using console::ScreenPicture;

Rgb PixelAt(const ScreenPicture& picture, int x, int y) {
  const auto* p = &picture.rgb()[3 * (static_cast<size_t>(y) * ScreenPicture::Width + x)];
  return {p[0], p[1], p[2]};
}

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};

// The program's text screen: black on white.
void BlackOnWhite(ScreenModel& screen) {
  screen.setMode(console::ScreenMode::Text);
  screen.setPalette(1, White);
  screen.setColors(0, 1);
  screen.clear();
}

TEST(ScreenPicture, TextCellsShowTheirGlyphsThroughThePalette) {
  ScreenModel screen;
  BlackOnWhite(screen);
  screen.moveTo(10, 8);
  screen.printItem("M");
  ScreenPicture picture;
  picture.draw(screen, nullptr);
  ASSERT_EQ(picture.height(), 400);
  ASSERT_EQ(picture.rgb().size(), 640u * 400u * 3u);
  const int left = 7 * 8, top = 9 * 16;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool ink = (console::PcFont['M'][y] >> (7 - x)) & 1;
      ASSERT_EQ(PixelAt(picture, left + x, top + y), ink ? Black : White) << x << "," << y;
    }
  }
  EXPECT_EQ(PixelAt(picture, 0, 0), White);
  EXPECT_EQ(PixelAt(picture, 639, 399), White);
}

TEST(ScreenPicture, GraphicsPixelsShowColourOneOnColourZero) {
  ScreenModel screen;
  screen.setMode(console::ScreenMode::Graphics);
  screen.graphics().drawLine(0, 479, 639, 479, 1);
  ScreenPicture picture;
  picture.draw(screen, nullptr);
  ASSERT_EQ(picture.height(), 480);
  EXPECT_EQ(PixelAt(picture, 5, 479), screen.paletteColour(1));
  EXPECT_EQ(PixelAt(picture, 5, 478), screen.paletteColour(0));
  EXPECT_NE(screen.paletteColour(0), screen.paletteColour(1));
}

TEST(ScreenPicture, CursorSitsUnderTheNextCellInItsForegroundColour) {
  ScreenModel screen;
  BlackOnWhite(screen);
  screen.moveTo(3, 1);
  screen.printItem("AB");
  ScreenPicture picture;
  picture.draw(screen, nullptr);
  EXPECT_FALSE(picture.cursor().shown);
  screen.setCursorShown(true);
  picture.draw(screen, nullptr);
  const auto& cursor = picture.cursor();
  EXPECT_TRUE(cursor.shown);
  EXPECT_EQ(cursor.x, 16);
  EXPECT_EQ(cursor.y, 3 * 16 - 2);
  EXPECT_EQ(cursor.width, 8);
  EXPECT_EQ(cursor.height, 2);
  EXPECT_EQ(cursor.colour, Black);
}

TEST(ScreenPicture, MessageBoxIsDrawnOverTheScreenAndItsButtonsAnswerClicks) {
  ScreenModel screen;
  BlackOnWhite(screen);
  screen.setCursorShown(true);
  const MessageBoxView box{"Unhandled Error #53", "Line: 7 (in main module)\nFile not found\nContinue?", true};
  ScreenPicture picture;
  picture.draw(screen, &box);
  EXPECT_FALSE(picture.cursor().shown);  // the box has the user's attention

  // Click across the middle of every text row: each answer is found once, Yes left of No.
  std::vector<BoxButton> seen;
  for (int y = 8; y < picture.height(); y += 16) {
    for (int x = 0; x < ScreenPicture::Width; x += 4) {
      const BoxButton button = console::ButtonAt(box, picture.height(), x, y);
      if (button != BoxButton::None && (seen.empty() || seen.back() != button)) seen.push_back(button);
    }
  }
  EXPECT_EQ(seen, (std::vector<BoxButton>{BoxButton::Yes, BoxButton::No}));
  EXPECT_EQ(console::ButtonAt(box, picture.height(), 0, 0), BoxButton::None);
  EXPECT_EQ(console::ButtonAt(box, picture.height(), -8, -16), BoxButton::None);

  // The box covers the middle of the screen in its own colours; the corners stay as they were.
  EXPECT_NE(PixelAt(picture, 320, 200), White);
  EXPECT_EQ(PixelAt(picture, 0, 0), White);

  const MessageBoxView fatal{"Critical Error", "Division by zero", false};
  bool okFound = false;
  for (int y = 0; y < 480; y += 4) {
    for (int x = 0; x < 640; x += 4) {
      const BoxButton button = console::ButtonAt(fatal, 480, x, y);
      EXPECT_TRUE(button == BoxButton::None || button == BoxButton::Ok);
      okFound = okFound || button == BoxButton::Ok;
    }
  }
  EXPECT_TRUE(okFound);
}

TEST(ScreenPicture, LongBoxTextWrapsInsideTheScreen) {
  ScreenModel screen;
  BlackOnWhite(screen);
  const MessageBoxView box{"Critical Error #1", std::string(300, 'x') + " " + std::string(10, 'y'), false};
  ScreenPicture picture;
  picture.draw(screen, &box);  // must stay within the picture (checked by the sanitizers)
  EXPECT_EQ(PixelAt(picture, 0, 0), White);
  EXPECT_EQ(PixelAt(picture, 639, 399), White);
}

}  // namespace
