// What flows C and S do once the send has ended, for every way it can end: the mode question
// (flow C) and the key wait (flow S) follow a send that left COMERR at 0, and nothing else.
#include <gtest/gtest.h>

#include "main_program/create_flow.h"
#include "main_program/flows.h"
#include "tests/meter_link/link_bench.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

struct SendEnding {
  const char* what;
  const char* type;
  bool linkUp;                                 // else the port refuses to open
  std::vector<std::string> sendKeys;           // what the send itself reads
  std::vector<std::optional<Answer>> answers;  // to A1, W line 2, W line 1, X line 2, X line 1
  int16_t COMERR;
};

std::vector<SendEnding> Endings() {
  const Answer otherLine2 = {{0, LINE2.substr(0, 80) + "FFFF\r\n"}};
  return {
      {"both lines verified", "D", true, {}, {}, 0},
      {"R at the counter's curve slot", "C", true, {"r"}, {}, 0},
      {"line 2 read back different", "W", true, {}, {{}, {}, {}, otherLine2}, 0},
      {"line 2 not read back", "D", true, {"{ENTER}"}, {{}, {}, {}, Answer{}}, 99},
      {"port that cannot be opened", "D", false, {"2", "{ENTER}"}, {}, 68},
  };
}

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The last row with text on the screen.
std::string LastRow(const LinkBench& bench) {
  const std::vector<std::string> rows = bench.h.rows();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (!row->empty()) return *row;
  }
  return "";
}

void Prepare(LinkBench& bench, const SendEnding& ending) {
  WriteParameterFile();
  if (ending.linkUp) bench.linkUp();
  bench.port.refuseOpen = !ending.linkUp;
  bench.instrument.scripted.assign(ending.answers.begin(), ending.answers.end());
}

TEST(AfterTheSend, FlowCAsksTheModeQuestionOnlyWhenTheLinkHeld) {
  for (const SendEnding& ending : Endings()) {
    SCOPED_TRACE(ending.what);
    ScratchDirectory scratch;
    // The script ends where the mode question would read its answer.
    LinkBench bench(ending.type, Joined({"y"}, ending.sendKeys));
    Prepare(bench, ending);
    bench.S.BASEFILE_S = "pump";
    bench.h.runToEnd([&] { AskSendAndMode(bench.run); });
    EXPECT_EQ(bench.S.COMERR, ending.COMERR);
    const bool asked = ending.COMERR == 0;
    EXPECT_EQ(bench.h.scriptRanOut(), asked);
    EXPECT_EQ(LastRow(bench) == "   Put " + bench.S.METER_S + " in Morvane mode (Y/N)? >", asked) << bench.screen();
  }
}

TEST(AfterTheSend, FlowSWaitsForAKeyOnlyWhenTheLinkHeld) {
  for (const SendEnding& ending : Endings()) {
    SCOPED_TRACE(ending.what);
    ScratchDirectory scratch;
    // The script ends at the flow's own key wait, or else at the menu shown again.
    LinkBench bench(ending.type, Joined({"S", "pump"}, ending.sendKeys));
    Prepare(bench, ending);
    bench.h.runToEnd([&] { MainMenu(bench.run); });
    const bool waited = ending.COMERR == 0;
    EXPECT_EQ(LastRow(bench) == "   Hit any key to continue", waited) << bench.screen();
    EXPECT_EQ(bench.screenHas("M A I N    M E N U"), !waited) << bench.screen();
  }
}

}  // namespace
}  // namespace morvane::linktest
