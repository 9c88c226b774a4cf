// The graphics screen through the Console: drawing in graphics mode, error 5 on the text screen
// and for blocks off the screen, and the plot's label trick of copying text and putting it by XOR.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "console/graphics_screen.h"
#include "console/headless.h"
#include "console/screen_model.h"

namespace console {
namespace {

// Gives the console's pixel screen, which the tests compare before and after each call.
const GraphicsScreen& Pixels(const HeadlessConsole& h) { return h.con.screen().graphics(); }

TEST(ConsoleGraphics, MisusedGraphicsCallsRaiseIllegalFunctionCallAndDrawNothing) {
  struct Case {
    const char* what;
    bool graphicsMode;
    std::function<void(Console&)> call;
  };
  const PixelBlock square{2, 2, {1, 1, 1, 1}};
  // The screen's pixels run from 0,0 to 639,479. A copy out to x 640 or from y -1, a 2-row put
  // starting at row 479, and a put at x -0.6, which rounds to -1, all reach off it. An empty block
  // is refused too.
  const Case cases[] = {
      {"line on the text screen", false, [](Console& c) { c.drawLine(0, 0, 10, 10, 1); }},
      {"box on the text screen", false, [](Console& c) { c.fillBox(0, 0, 10, 10, 1); }},
      {"copy on the text screen", false, [](Console& c) { c.copyBlock(0, 0, 1, 1); }},
      {"put on the text screen", false, [&](Console& c) { c.putXor(0, 0, square); }},
      {"copy reaching past the right edge", true, [](Console& c) { c.copyBlock(630, 0, 640, 5); }},
      {"copy from above the top", true, [](Console& c) { c.copyBlock(0, -1, 5, 5); }},
      {"put reaching past the bottom", true, [&](Console& c) { c.putXor(10, 479, square); }},
      {"put left of the screen, rounded", true, [&](Console& c) { c.putXor(-0.6, 0, square); }},
      {"put of an empty block", true, [](Console& c) { c.putXor(0, 0, PixelBlock{}); }},
  };
  for (const Case& c : cases) {
    HeadlessConsole h({"{YES}"});
    if (c.graphicsMode) h.con.setScreenMode(ScreenMode::Graphics);
    const auto before = Pixels(h).pixels();
    EXPECT_FALSE(h.runToEnd([&] { c.call(h.con); }).has_value()) << c.what;  // Yes goes on
    ASSERT_EQ(h.boxes().size(), 1u) << c.what;
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #5") << c.what;
    // Equal pixels show that a refused call drew nothing.
    EXPECT_EQ(Pixels(h).pixels(), before) << c.what;
  }
}

TEST(ConsoleGraphics, BlocksWhollyOnTheScreenAreFineUpToItsLastPixel) {
  HeadlessConsole h;
  h.con.setScreenMode(ScreenMode::Graphics);
  h.con.fillBox(638, 478, 639, 479, 1);
  // The corners are given in reverse order, yet the copy is still the 2 by 2 block at the bottom
  // right, all set by the fill.
  const PixelBlock corner = h.con.copyBlock(639, 479, 638, 478);
  EXPECT_EQ(corner.width, 2);
  EXPECT_EQ(corner.pixels, (std::vector<uint8_t>{1, 1, 1, 1}));
  h.con.putXor(638, 478, corner);  // clears the corner again
  h.con.drawLine(0, 0, 0, 0, 1);
  EXPECT_EQ(Pixels(h).pixel(639, 479), 0);
  EXPECT_EQ(Pixels(h).pixel(0, 0), 1);
  EXPECT_TRUE(h.boxes().empty());
}

TEST(ConsoleGraphics, LabelTextCopiedFromTheTopLeftCellsLandsWhereItIsPut) {
  HeadlessConsole h;
  h.con.setScreenMode(ScreenMode::Graphics);
  h.con.locate(1, 1);
  h.con.printLine("  5000");
  const PixelBlock label = h.con.copyBlock(0, 0, 58, 11);
  // The top-left 59 by 12 pixels hold the printed "  5000". They are XORed down at row 234, and
  // then the text is overwritten with spaces. The loops check the copy pixel by pixel and check
  // that the first cells are blank again.
  h.con.putXor(0, 234, label);
  h.con.locate(1, 1);
  h.con.printLine("       ");
  EXPECT_EQ(h.row(1), "");
  bool ink = false;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 59; ++x) {
      ASSERT_EQ(Pixels(h).pixel(x, 234 + y), label.pixels[y * 59 + x]) << x << "," << y;
      ink = ink || label.pixels[y * 59 + x];
      ASSERT_EQ(Pixels(h).pixel(x, y), 0) << "top-left cells blank again";
    }
  }
  // At least one set pixel shows that the label held text, not just blank cells.
  EXPECT_TRUE(ink);
}

TEST(ConsoleGraphics, SwitchingScreensClearsThePixels) {
  HeadlessConsole h;
  h.con.setScreenMode(ScreenMode::Graphics);
  h.con.fillBox(0, 0, 639, 479, 1);
  h.con.setScreenMode(ScreenMode::Text);
  h.con.setScreenMode(ScreenMode::Graphics);
  // After switching to text and back, the pixels equal those of a fresh screen.
  EXPECT_EQ(Pixels(h).pixels(), GraphicsScreen().pixels());
}

}  // namespace
}  // namespace console
