// The real program under the headless runner: start-up, the main menu, a help page and Q,
// driven from a key file, screens read back from the runner's output.
#include <gtest/gtest.h>

#include "tests/main_program/expected_help_pages.h"
#include "tests/main_program/expected_screens.h"
#include "tests/main_program/headless_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

Rows Padded(Rows rows) {
  rows.resize(25);
  return rows;
}

TEST(HeadlessRunner, ShowsTitleMenuAndHelpThenQuits) {
  ScratchDirectory directory;
  ScratchDirectory::write("keys.txt", "d\nh\ng\n{PGDN}\n{r}\nr\nQ\n{SPACE}\n");
  const HeadlessOutcome result = RunHeadless("keys.txt");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<Rows> screens;
  for (Shown& item : ParseTranscript(result.output)) {
    if (item.kind == Shown::Kind::Screen) screens.push_back(std::move(item.rows));
  }
  ASSERT_EQ(screens.size(), 9u) << result.output;

  Rows title = TitleScreen;
  title.push_back(InstrumentPrompt);
  EXPECT_EQ(screens[0], Padded(title));
  EXPECT_EQ(screens[1], MenuScreen("DPM"));
  EXPECT_EQ(screens[2], Padded(HelpMenuScreen));
  EXPECT_EQ(screens[3], Padded(ExpectedHelpPages[0].rows));  // General Description, page 1
  EXPECT_EQ(screens[4], Padded(ExpectedHelpPages[1].rows));  // page 2 for the DPM
  EXPECT_EQ(screens[4][1], "                               General Description                     Page 2");
  EXPECT_EQ(screens[5], Padded(HelpMenuScreen));
  EXPECT_EQ(screens[6], MenuScreen("DPM"));
  EXPECT_EQ(screens[7][24], "Press any key to continue");
  EXPECT_EQ(result.output.find("--- beep ---"), std::string::npos);
}

}  // namespace
}  // namespace morvane::scripted
