// The start-up: constants, window title, title screen and the instrument choice with its
// refused answers.
#include "main_program/start_up.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/main_program/expected_screens.h"
#include "tests/support/scripted_run.h"

namespace morvane::scripted {
namespace {

// The lowercase "d" is accepted as typed: the prompt row echoes it after one space and no beep
// sounds.
TEST(StartUp, ShowsTheTitleScreenAndAsksForTheInstrumentOnRow10) {
  ScriptedRun run({"d"});
  ASSERT_EQ(run.run([](auto& r) { StartUp(r); }), std::nullopt);
  Rows expected = TitleScreen;
  expected.push_back(InstrumentPrompt + " d");
  EXPECT_EQ(run.rowsInUse(), expected);
  EXPECT_EQ(run.h.windowTitle(), "Vornek Electronics, Inc. -- Morvane Software");
  EXPECT_EQ(run.h.beeps(), 0);
}

// StartUp must leave the shared state with the point count N at its bound MAXPTS, 240, and the
// COMOK and DEBUGMODE flags at 0.
TEST(StartUp, ARunStartsWithTheseValues) {
  ScriptedRun run({"D"});
  run.run([](auto& r) { StartUp(r); });
  const SharedState& S = run.S;
  EXPECT_EQ(REV_S, "6.0");
  EXPECT_EQ(MARGIN_S, "   ");
  EXPECT_EQ(CR_S, "\r");
  EXPECT_EQ(QT_S, "\"");
  EXPECT_EQ(WAITTICKS, 40.0f);
  // The four encoding codes are numbered 1 to 4 in this order.
  EXPECT_EQ((std::vector<int>{ENC8BIT, ENCUTF16LE, ENCUTF16BE, ENCUTF8BOM}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(FGC, 0);
  EXPECT_EQ(BGC, 1);
  EXPECT_EQ(S.COMOK, 0);
  EXPECT_EQ(S.DEBUGMODE, 0);
  EXPECT_EQ(MAXPTS, 240);
  EXPECT_EQ(S.N, 240);
  // The types the arithmetic sees: a single-precision pause, 16-bit codes and bound.
  static_assert(std::is_same_v<decltype(WAITTICKS), const float>);
  static_assert(std::is_same_v<decltype(ENC8BIT), const int16_t> && std::is_same_v<decltype(FGC), const int16_t> &&
                std::is_same_v<decltype(MAXPTS), const int16_t>);
}

// One typed answer and the four shared-state strings StartUp must set for it.
struct InstrumentCase {
  std::string typed, METERTYPE_S, METER_S, CFGADDR_S, CAPADDR_S;
};

// Lowercase and uppercase letters of the same instrument give the same name and addresses.
TEST(StartUp, TheInstrumentFixesItsNameAndAddresses) {
  const std::vector<InstrumentCase> cases = {
      {"d", "D", "DPM", "15", "DE"},
      {"D", "D", "DPM", "15", "DE"},
      {"w", "W", "Weight Meter", "15", "6B"},
      {"C", "C", "Counter", "1F", "34"},
  };
  for (const InstrumentCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedRun run({c.typed});
    run.run([](auto& r) { StartUp(r); });
    EXPECT_EQ(run.S.METERTYPE_S, c.METERTYPE_S);
    EXPECT_EQ(run.S.METER_S, c.METER_S);
    EXPECT_EQ(run.S.CFGADDR_S, c.CFGADDR_S);
    EXPECT_EQ(run.S.CAPADDR_S, c.CAPADDR_S);
  }
}

TEST(StartUp, RefusedInstrumentAnswersBeepAndAskAgainOnTheNextRow) {
  // The first five answers are refused: a leading space, two letters, an unknown letter, an empty
  // line, and "D " with a trailing space. The lowercase "c" is then taken as the counter.
  ScriptedRun run({" D", "DW", "X", "", "D ", "c"});
  run.run([](auto& r) { StartUp(r); });
  Rows expected = TitleScreen;
  for (const std::string typed : {" D", "DW", "X", "", "D", "c"}) {
    // "D " shows as "D" because screen rows drop trailing spaces, and the empty answer leaves the
    // prompt bare.
    expected.push_back(InstrumentPrompt + (typed.empty() ? "" : " " + typed));
  }
  EXPECT_EQ(run.rowsInUse(), expected);
  EXPECT_EQ(run.h.beeps(), 5);
  EXPECT_EQ(run.S.METER_S, "Counter");
  // Each beep comes right after a refused answer, before the prompt is shown again.
  const std::vector<Shown> shown = run.shown();
  std::string order;
  // Each echo counts as 's' and each beep as 'b': six echoes and five beeps must alternate.
  for (const Shown& item : shown) order += item.kind == Shown::Kind::Beep ? 'b' : 's';
  EXPECT_EQ(order, "sbsbsbsbsbs");
}

// Twenty refusals after the title screen push the prompts past the bottom row, so the screen
// scrolls. The accepted "w" lands on row 23, and row 24 stays blank.
TEST(StartUp, RowsScrollWhenTheScreenFillsWithRefusals) {
  std::vector<std::string> script(20, "x");
  script.push_back("w");
  ScriptedRun run(script);
  run.run([](auto& r) { StartUp(r); });
  EXPECT_EQ(run.h.beeps(), 20);
  // The answer on the last scrolling row moved up when Enter ended it.
  EXPECT_EQ(run.h.row(22), InstrumentPrompt + " x");
  EXPECT_EQ(run.h.row(23), InstrumentPrompt + " w");
  EXPECT_EQ(run.h.row(24), "");
  EXPECT_EQ(run.h.row(1), "       Please make your selection below:");  // 7 rows scrolled off
  EXPECT_EQ(run.S.METERTYPE_S, "W");
}

}  // namespace
}  // namespace morvane::scripted
