// The help menu and its pages: the menu, refused answers, every page of both sets for each
// instrument, and the paging keys.
#include <gtest/gtest.h>

#include "main_program/flows.h"
#include "main_program/start_up.h"
#include "tests/main_program/expected_help_pages.h"
#include "tests/main_program/expected_screens.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

// Drops only the empty rows at the bottom, so a full screen compares equal to an expected screen
// listed up to its last used row; empty rows between used ones stay, and an all-empty screen comes
// back with no rows.
Rows WithoutEmptyRowsBelow(Rows rows) {
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// Returns the first entry of ExpectedHelpPages with this set and page whose instrument is either
// empty (a page shared by all instruments) or the one asked for. Only the Counter has its own
// pages; "W" looks up the same pages as "D". When nothing matches it throws, so the test fails
// rather than comparing against an absent page.
const ExpectedHelpPage& PageOf(const std::string& set, int page, const std::string& METERTYPE_S) {
  const std::string instrument = METERTYPE_S == "C" ? "C" : "D";
  for (const ExpectedHelpPage& expected : ExpectedHelpPages) {
    if (expected.set == set && expected.page == page &&
        (expected.instrument.empty() || expected.instrument == instrument)) {
      return expected;
    }
  }
  throw std::logic_error("no such help page");
}

TEST(HelpMenu, ShowsTheMenuAndReturnsOnR) {
  // Both cases of R leave the menu straight away: one screen, no beep.
  for (const std::string answer : {"r", "R"}) {
    ScriptedRun run({answer});
    SetInstrument(run.S, "D");
    // std::nullopt means HelpMenu returned to its caller; the program did not end.
    EXPECT_EQ(run.run([](auto& r) { HelpMenu(r); }), std::nullopt);  // returned to its caller
    const std::vector<Rows> screens = run.screens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(WithoutEmptyRowsBelow(screens[0]), HelpMenuScreen);
    EXPECT_EQ(run.h.beeps(), 0);
  }
}

TEST(HelpMenu, RefusedAnswersBeepAndShowTheMenuAgain) {
  // The first five answers are each refused: leading or trailing space, two letters, empty, and an
  // unknown letter. That gives five beeps and six copies of the menu: the first and one redraw per
  // refusal.
  ScriptedRun run({" G", "G ", "GP", "", "x", "r"});
  SetInstrument(run.S, "D");
  EXPECT_EQ(run.run([](auto& r) { HelpMenu(r); }), std::nullopt);
  EXPECT_EQ(run.h.beeps(), 5);
  const std::vector<Rows> screens = run.screens();
  ASSERT_EQ(screens.size(), 6u);
  for (const Rows& screen : screens) EXPECT_EQ(WithoutEmptyRowsBelow(screen), HelpMenuScreen);
}

TEST(HelpMenu, EveryPageOfBothSetsForEveryInstrument) {
  for (const std::string METERTYPE_S : {"D", "W", "C"}) {
    // The set letters are given as lower-case "g" and upper-case "P", so both cases are taken.
    for (const auto& [letter, set, pages] :
         {std::tuple{"g", "General Description", 4}, std::tuple{"P", "Program Instructions", 8}}) {
      for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(METERTYPE_S + " " + set + " page " + std::to_string(page));
        std::vector<std::string> script{letter};
        // Page N is reached with the letter and then N-1 PGDN keys; the run ends when the script
        // runs out, with page N still on screen. Page 3 of the instructions, for example, is "P",
        // PGDN, PGDN.
        script.insert(script.end(), page - 1, "{PGDN}");
        ScriptedRun run(script);
        SetInstrument(run.S, METERTYPE_S);
        run.run([](auto& r) { HelpMenu(r); });
        const ExpectedHelpPage& expected = PageOf(set, page, METERTYPE_S);
        EXPECT_EQ(run.rowsInUse(), expected.rows);
        EXPECT_EQ(run.h.cursorRow(), expected.cursorRow);
        EXPECT_EQ(run.h.cursorColumn(), expected.cursorColumn);
        EXPECT_EQ(run.h.beeps(), 0);
      }
    }
  }
}

// Shown pages, in order, at each key read; 0 stands for the help menu.
void ExpectPagesShown(const ScriptedRun& run, const std::string& set, const std::vector<int>& pages) {
  const std::vector<Rows> screens = run.screens();
  ASSERT_EQ(screens.size(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i + 1));
    // Each expected page is looked up for the instrument set on the run, so the Counter gets its
    // own pages.
    const Rows expected = pages[i] == 0 ? HelpMenuScreen : PageOf(set, pages[i], run.S.METERTYPE_S).rows;
    EXPECT_EQ(WithoutEmptyRowsBelow(screens[i]), expected);
  }
}

TEST(HelpMenu, PagingKeysMoveWithinASetAndOtherKeysAreIgnored) {
  for (const auto& [letter, set, last] :
       {std::tuple{"g", "General Description", 4}, std::tuple{"p", "Program Instructions", 8}}) {
    SCOPED_TRACE(set);
    std::vector<std::string> script{letter, "{PGUP}"};
    // PGUP on page 1 keeps page 1 but still shows a screen. So the list starts with the menu, then
    // page 1, then page 1 again.
    std::vector<int> pages{0, 1, 1};
    for (int page = 2; page <= last; ++page) {
      script.push_back("{PGDN}");
      pages.push_back(page);
    }
    // On the last page, PGDN and each of these keys leave the last page showing, with no beep.
    for (const std::string ignored : {"{PGDN}", "{ENTER}", "{ESC}", "{UP}", "{DOWN}", "{LEFT}", "{RIGHT}", "{x}", "{Q}"}) {
      script.push_back(ignored);
      pages.push_back(last);
    }
    for (int page = last - 1; page >= 1; --page) {
      script.push_back("{PGUP}");
      pages.push_back(page);
    }
    // R leads back to the help menu; the set starts again at page 1; r there leaves the help.
    script.insert(script.end(), {"{r}", letter, "{PGDN}", "{R}", "r"});
    // The final "r", typed at the help menu, leaves without drawing a screen. It therefore has no
    // entry, and the list is one shorter than the script.
    pages.insert(pages.end(), {0, 1, 2, 0});
    ScriptedRun run(script);
    SetInstrument(run.S, "C");
    EXPECT_EQ(run.run([](auto& r) { HelpMenu(r); }), std::nullopt);
    EXPECT_EQ(run.h.beeps(), 0);
    ExpectPagesShown(run, set, pages);
  }
}

TEST(HelpMenu, ChangesNothingButItsOwnTexts) {
  ScriptedRun run({"g", "{PGDN}", "{r}", "r"});
  SetInstrument(run.S, "W");
  // Non-default values are set beforehand, so any change HelpMenu made to them would show. The
  // last answer "r" ends up in KEY_S upper-cased as "R".
  run.S.BASEFILE_S = "pump";
  run.S.COMERR = 7;
  run.run([](auto& r) { HelpMenu(r); });
  EXPECT_EQ(run.S.BASEFILE_S, "pump");
  EXPECT_EQ(run.S.COMERR, 7);
  EXPECT_EQ(run.S.METERTYPE_S, "W");
  EXPECT_EQ(run.S.KEY_S, "R");
}

}  // namespace
}  // namespace morvane::scripted
