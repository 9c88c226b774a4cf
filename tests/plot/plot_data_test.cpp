// The plot flow on a headless console: the introduction, the file-name checks and their
// messages, files that give no picture, and a plotted file with the key that ends it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "main_program/create_flow.h"
#include "main_program/flows.h"
#include "plot/plot.h"
#include "tests/support/table_read_expect.h"
#include "tests/support/test_run.h"

namespace {

// The headless console marks each switch to graphics in its transcript with this text, so its
// absence means nothing was plotted.
bool ShowedGraphics(const TestRun& t) {
  return t.h.transcript().find("--- graphics screen") != std::string::npos;
}

// Lines of a simulation file: number, input value, desired reading, simulated reading, error.
std::string SimulationLines(const std::vector<std::pair<int, int>>& points) {
  // The simulated column repeats the desired value and the error is always 0, so each point plots
  // its input against the same number twice.
  std::string text = "  #    Input   Desired  Simulated  Error\r\n";
  int i = 0;
  // Points are numbered from 1 in the first column; the plot reads the input and desired columns
  // as X and Y.
  for (const auto& [x, y] : points) {
    text += "  " + std::to_string(++i) + "  " + std::to_string(x) + "  " + std::to_string(y) + "  " +
            std::to_string(y) + "  0\r\n";
  }
  return text;
}

using Picture = std::vector<uint8_t>;

// The graphics screen as the plot of `bytes`, saved as `name`, leaves it for the key that ends it.
Picture PictureOf(const std::string& name, const std::string& bytes) {
  // Only the file name is scripted, so the key that would end the plot is missing and the picture
  // is still on screen when runToEnd stops.
  TestRun t({name});  // the script runs out at the key, with the plot still on the screen
  ScratchDirectory::write(name, bytes);
  t.h.runToEnd([&] { morvane::PlotData(t.run); });
  EXPECT_TRUE(ShowedGraphics(t)) << name;
  // The pixels are copied out because the console goes away with `t` when this returns.
  const auto& pixels = t.h.con.screen().graphics().pixels();
  return Picture(pixels.begin(), pixels.end());
}

TEST(PlotFlow, IntroductionThenRReturnsWithoutDrawing) {
  // Spaces around the R are accepted, and the echo keeps them, hence ">  r" below.
  TestRun t({" r "});
  EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt);
  const std::vector<std::string> expected = {
      "",
      std::string(34, ' ') + "Plot Data",
      "",
      "   Enter the file name (including extension) of the file in the current",
      "   directory that contains the data to be plotted. Only files with",
      "   extensions .dvd, .num, or .sim may be plotted. If the Morvane was created",
      "   in one of the 2-coordinate modes, only .sim was created.",
      "",
      "   Once the plot is displayed, hit any key to return to the main menu.",
      "",
      "   Enter filename (or 'R' to return to the main menu) >  r",
  };
  const auto rows = t.h.rows();
  // Only the first rows are compared; the rest of the 25 may hold anything.
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + expected.size()), expected);
  EXPECT_EQ(t.h.beeps(), 0);
  EXPECT_FALSE(ShowedGraphics(t));
}

TEST(PlotFlow, RefusedNamesBeepAndAskAgain) {
  struct Case {
    std::string typed, message;
  };
  // The last dot decides the extension, so "a.b.dvd" is refused as if its extension were not .dvd,
  // and "data." has an empty one.
  const Case cases[] = {
      {"", "***** No name entered *****"},
      {"   ", "***** No name entered *****"},
      {"DATA", "***** Must include extension *****"},
      {".dvd", "***** Must include base file name *****"},
      {"data.txt", "***** Extension must be .dvd, .num, or .sim *****"},
      {"a.b.dvd", "***** Extension must be .dvd, .num, or .sim *****"},
      {"data.", "***** Extension must be .dvd, .num, or .sim *****"},
  };
  for (const auto& c : cases) {
    TestRun t({c.typed, "R"});
    EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt) << c.typed;
    EXPECT_EQ(t.h.beeps(), 1) << c.typed;
    const auto rows = t.h.rows();
    const std::vector<std::string> expected = {"   " + c.message, "",
                                               "   Enter filename (or 'R' to return to the main menu) > R"};
    // Rows 11 to 13 hold the message, a blank line and the prompt asked again.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 11, rows.begin() + 14), expected) << c.typed;
    EXPECT_FALSE(ShowedGraphics(t)) << c.typed;
  }
}

TEST(PlotFlow, MissingFileIsReportedAndTheNameAskedAgain) {
  TestRun t({"nothere.dvd", "r"});
  EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt);
  const auto rows = t.h.rows();
  const std::vector<std::string> expected = {
      "   Enter filename (or 'R' to return to the main menu) > nothere.dvd",
      "   ***** The file nothere.dvd cannot be found in the current directory.",
      "   ***** Possible causes are:",
      "",
      "         1. It was never successfully created.",
      "         2. It was created and accidentally erased.",
      "         3. It was created under a different common base file name.",
      "",
      "   Enter filename (or 'R' to return to the main menu) > r",
  };
  // The report starts on row 10, the row of the first prompt, and ends with the prompt asked
  // again.
  EXPECT_EQ(std::vector<std::string>(rows.begin() + 10, rows.begin() + 10 + expected.size()), expected);
  EXPECT_EQ(t.h.beeps(), 1);
  EXPECT_EQ(t.S.ERRFLAG, 0);  // set for the missing file, cleared before the name is asked again
  EXPECT_FALSE(ShowedGraphics(t));
}

TEST(PlotFlow, AFileIsPlottedUntilAKeyIsPressed) {
  // The extension is accepted in any case; "{x}" is the key that ends the plot.
  TestRun t({"data.Sim", "{x}"});
  ScratchDirectory::write("data.Sim", SimulationLines({{4, 0}, {8, 40}, {12, 100}, {20, 60}}));
  EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt);
  EXPECT_TRUE(ShowedGraphics(t));
  // The file name is shown as a centred title, 36 spaces in.
  EXPECT_NE(t.h.transcript().find("\n" + std::string(36, ' ') + "data.Sim\n"), std::string::npos);
  // The key that ended the plot is kept, upper-cased, in KEY_S.
  EXPECT_EQ(t.S.KEY_S, "X");
  // After the key the screen is back in text mode and cleared, all 25 rows blank.
  EXPECT_EQ(t.h.con.screen().mode(), console::ScreenMode::Text);
  EXPECT_EQ(t.h.rows(), std::vector<std::string>(25, ""));
  EXPECT_EQ(t.h.beeps(), 0);
}

TEST(PlotFlow, MenuKeyPPlotsAndTheMenuComesBack) {
  ScratchDirectory dir;
  ScratchDirectory::write("menu.sim", SimulationLines({{0, 0}, {10, 5000}, {20, 10000}}));
  // "P" at the main menu opens the plot flow; the final "Q" and "{x}" end the program.
  console::HeadlessConsole h({"D", "P", "menu.sim", "{x}", "Q", "{x}"});
  EXPECT_EQ(h.runToEnd([&] { morvane::MainProgram(h.con); }), 0);
  EXPECT_FALSE(h.scriptRanOut());
  const std::string transcript = h.transcript();
  const auto plot = transcript.find("--- graphics screen");
  ASSERT_NE(plot, std::string::npos);
  EXPECT_NE(transcript.find("\n" + std::string(36, ' ') + "menu.sim\n", plot), std::string::npos);
  // Searched from the graphics marker on, so this finds the menu drawn again after the plot.
  EXPECT_NE(transcript.find("M A I N    M E N U", plot), std::string::npos);
}

TEST(PlotFlow, OnlyTheFirst240PointsArePlotted) {
  std::vector<std::pair<int, int>> points;
  // 260 points with Y = X squared, so every point past the 240th would still change the picture.
  for (int i = 1; i <= 260; ++i) points.push_back({i, i * i});
  const auto firstPoints = [&](std::size_t n) {
    return SimulationLines(std::vector<std::pair<int, int>>(points.begin(), points.begin() + static_cast<long>(n)));
  };
  const Picture all = PictureOf("long.dvd", SimulationLines(points));
  // The same picture with 240 points and a different one with 239 show the limit is exactly 240.
  EXPECT_EQ(all, PictureOf("long.dvd", firstPoints(240)));
  EXPECT_NE(all, PictureOf("long.dvd", firstPoints(239)));
}

// The run's points and the remarks on its table are the create flow's, whatever the plot reads:
// here a cut table is created, then a file with a decimal comma and an end mark is plotted.
TEST(PlotFlow, ThePlotLeavesTheRunsPointsAsTheCreateFlowLeftThem) {
  std::vector<std::string> keys = {"big", "1", "0", "0", "20", "20000"};
  // Eleven spaces page through the simulation's screens before R leaves the create flow, and then
  // the plot flow takes "other.dvd".
  keys.insert(keys.end(), 11, "{SPACE}");  // the simulation's pages of 240 points
  keys.insert(keys.end(), {"R", "other.dvd", "{x}"});
  TestRun t(keys);
  std::string table = "' 250 points\r\n";
  // 250 points with X from 0.0 to 24.9 in steps of 0.1 and Y = i * i; the cut at 23.9 in CUTOFFX_S
  // is the 240th point, i = 239.
  for (int i = 0; i < 250; ++i)
    table += std::to_string(i / 10) + "." + std::to_string(i % 10) + "\t" + std::to_string(i * i) + "\r\n";
  ScratchDirectory::write("big.raw", table);
  // "2,5" has a decimal comma, and the 0x1A byte ends the file for the plot, before the fourth
  // line.
  ScratchDirectory::write("other.dvd", std::string("1  1  2,5\r\n2  2  3\r\n3  3  5\r\n") + '\x1a' + "4  4  4\r\n");
  EXPECT_EQ(t.h.runToEnd([&] { morvane::CreateMorvane(t.run); }), std::nullopt);
  ASSERT_EQ(t.S.BASEFILE_S, "big");
  ASSERT_EQ(t.S.CUTOFFX_S, "23.9");
  // A copy of the state after creation, compared after the plot so the plot can be shown to have
  // changed none of the values ExpectRunHoldsRead checks.
  const morvane::SharedState created = t.S;

  EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt);
  EXPECT_TRUE(ShowedGraphics(t));
  EXPECT_FALSE(t.h.scriptRanOut());
  ExpectRunHoldsRead(t.S, created);
}

TEST(PlotFlow, FilesThatGiveNoPictureAreReportedAndLeadBackToTheMenu) {
  // 400 nines exceed even double range (about 1.8e308); 40 nines exceed single range (about
  // 3.4e38) but fit a double.
  const std::string hugeField(400, '9');
  const std::string beyondSingle(40, '9');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> message;
  };
  // "1 2 3\r\n" is 7 bytes, under 16; 100000000 and 100000001 round to the same float, so in
  // single precision they count as equal X values.
  const Case cases[] = {
      {"fewer than 16 bytes", "1 2 3\r\n",
       {"   ***** The file f.dvd cannot be read, or is too short to hold points."}},
      {"no line with fields 2 and 3", "no numbers in this file at all\r\n",
       {"   ***** The file f.dvd holds fewer than two points to plot."}},
      {"one point", "a first line of text\r\n1 10 20\r\n",
       {"   ***** The file f.dvd holds fewer than two points to plot."}},
      {"first and last X equal", "1 5 10\r\n2 7 20\r\n3 5 30\r\n",
       {"   ***** The first and last points of f.dvd have the same X value,",
        "   ***** so the X axis has no range to plot."}},
      {"first and last X equal in single precision", "1 100000000 1\r\n2 100000001 2\r\n",
       {"   ***** The first and last points of f.dvd have the same X value,",
        "   ***** so the X axis has no range to plot."}},
      {"an X beyond single precision", "1 " + hugeField + " 1\r\n2 1 2\r\n",
       {"   ***** The numbers in f.dvd are too large to plot."}},
      {"a Y beyond double precision", "1 1 " + hugeField + "\r\n2 2 5\r\n",
       {"   ***** The numbers in f.dvd are too large to plot."}},
      {"Y labels beyond single precision", "1 1 -" + beyondSingle + "\r\n2 2 " + beyondSingle + "\r\n",
       {"   ***** The numbers in f.dvd are too large to plot."}},
  };
  for (const auto& c : cases) {
    TestRun t({"f.dvd", "{x}"});
    ScratchDirectory::write("f.dvd", c.bytes);
    EXPECT_EQ(t.h.runToEnd([&] { morvane::PlotData(t.run); }), std::nullopt) << c.what;
    EXPECT_EQ(t.h.beeps(), 1) << c.what;
    EXPECT_FALSE(ShowedGraphics(t)) << c.what;
    // The key on the message is kept in KEY_S just as after a plot.
    EXPECT_EQ(t.S.KEY_S, "X") << c.what;
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), c.message.begin(), c.message.end());
    expected.insert(expected.end(), {"", "         Hit any key to return to the menu"});
    const auto rows = t.h.rows();
    // The report starts with a blank line at row 11, then the message lines, a blank line and the
    // key prompt.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 11, rows.begin() + 11 + expected.size()), expected)
        << c.what;
  }
}

}  // namespace
