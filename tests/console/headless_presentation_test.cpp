// The headless presentation's output on the graphics screen: the marker line, the 30 rows of the
// text grid and, when asked, the picture written beside them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/headless_presentation.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

std::string GraphicsRun(const std::string& imagesDirectory) {
  std::ostringstream out;
  Console::Parts parts;
  parts.presentation = std::make_unique<HeadlessPresentation>(
      std::vector<ScriptEntry>{{ScriptEntry::Kind::Key, "k"}}, out, imagesDirectory);
  parts.clock = std::make_unique<ManualClock>();
  parts.printer = std::make_unique<MemoryPrinterSink>();
  Console con(std::move(parts));
  con.setScreenMode(ScreenMode::Graphics);
  con.drawLine(0, 0, 639, 479, 1);
  con.locate(30, 1);
  con.print("axis");
  con.waitKey();
  return out.str();
}

TEST(HeadlessPresentation, AGraphicsScreenIsWrittenWithItsGridAndOptionallyItsPicture) {
  ScratchDirectory scratch;
  const std::string plain = GraphicsRun("");
  EXPECT_EQ(plain, "--- screen 1 ---\n--- graphics screen ---\n" + std::string(29, '\n') + "axis\n");
  const std::string pictured = GraphicsRun(".");
  EXPECT_EQ(pictured.substr(0, pictured.find('\n', 17) + 1),
            "--- screen 1 ---\n--- graphics screen, image ./screen-1.png ---\n");
  EXPECT_EQ(ScratchDirectory::read("screen-1.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace console
