// Typed numbers of flow C from the main menu: the decimal point and the four calibration values,
// each answered well in several spellings and badly in several ways, against a clean run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/flows.h"
#include "tests/support/scratch_directory.h"

namespace morvane {
namespace {

const std::string kTable = "' 4-20 mA transmitter\r\n4 4000\r\n8 8100\r\n12 12050\r\n16 15900\r\n20 20000\r\n";

struct Prompt {
  std::string text;     // as the screen shows it, without the answer
  std::string good;     // the clean run's answer
  std::string refusal;  // the line a bad answer gets
};

const std::string kCalibrationRefusal = "   ***** Expecting a number, or 'R' to return to the menu";

const std::vector<Prompt> kPrompts = {
    {"   (6) X.XXXXX (5) XX.XXXX (4) XXX.XXX (3) XXXX.XX (2) XXXXX.X (1) XXXXXX. >", "1",
     "   ***** DP position must be 1 to 6"},
    {"   Low X-coordinate (input signal) value =", "4", kCalibrationRefusal},
    {"   Low equivalent measurement value =", "4000", kCalibrationRefusal},
    {"   Hign X-coordinate (input signal) value =", "20", kCalibrationRefusal},
    {"   Hign equivalent measurement value  =", "20000", kCalibrationRefusal},
};

// What a run of flow C up to the translated table leaves: its two files and its beeps. The
// script runs out at the first key read after the translation.
struct Outcome {
  std::string dvd, num, transcript;
  int beeps = 0;
};

// `answers` replace the good answer of prompt `at`.
Outcome RunFlowC(std::size_t at, const std::vector<std::string>& answers) {
  ScratchDirectory dir;
  ScratchDirectory::write("t.raw", kTable);
  std::vector<std::string> keys = {"D", "C", "t"};
  for (std::size_t i = 0; i < kPrompts.size(); ++i) {
    if (i == at) {
      keys.insert(keys.end(), answers.begin(), answers.end());
    } else {
      keys.push_back(kPrompts[i].good);
    }
  }
  console::HeadlessConsole h(keys);
  h.runToEnd([&] { MainProgram(h.con); });
  return {ScratchDirectory::read("t.dvd"), ScratchDirectory::read("t.num"), h.transcript(), h.beeps()};
}

// The echo of the answer: the screen rows drop trailing spaces.
std::string Echo(const Prompt& prompt, const std::string& answer) {
  std::string row = prompt.text + " " + answer;
  return row.erase(row.find_last_not_of(' ') + 1);
}

TEST(TypedNumbersTest, EveryNumericPromptTakesANumberInAnySpelling) {
  const Outcome clean = RunFlowC(kPrompts.size(), {});
  ASSERT_FALSE(clean.num.empty());
  for (std::size_t at = 0; at < kPrompts.size(); ++at) {
    const std::string& v = kPrompts[at].good;
    for (const std::string& answer : {" " + v + " ", "+" + v, v + ".", "0" + v, v + "E0", v + "d0", "\"" + v + "\""}) {
      SCOPED_TRACE(kPrompts[at].text + answer);
      const Outcome run = RunFlowC(at, {answer});
      EXPECT_EQ(run.dvd, clean.dvd);
      EXPECT_EQ(run.num, clean.num);
      EXPECT_EQ(run.beeps, clean.beeps);
    }
  }
}

// A bad answer is refused where it was typed and the same question comes again, so the answers
// after it still meet their own questions: the files are those of the clean run.
TEST(TypedNumbersTest, EveryNumericPromptRefusesAnAnswerThatIsNotANumberAndAsksAgain) {
  const Outcome clean = RunFlowC(kPrompts.size(), {});
  ASSERT_FALSE(clean.num.empty());
  for (std::size_t at = 0; at < kPrompts.size(); ++at) {
    const Prompt& prompt = kPrompts[at];
    for (const std::string bad : {"four", "1O0", "\"4,0\"", "12abc", "", " R", "1 2", "&H10", "2E"}) {
      SCOPED_TRACE(prompt.text + bad);
      const Outcome run = RunFlowC(at, {bad, prompt.good});
      EXPECT_EQ(run.dvd, clean.dvd);
      EXPECT_EQ(run.num, clean.num);
      EXPECT_EQ(run.beeps, clean.beeps + 1);
      EXPECT_NE(run.transcript.find("\n" + prompt.refusal + "\n"), std::string::npos);
      // Right under the answer; the decimal-point prompt is so long that an answer wraps.
      if (at > 0) {
        EXPECT_NE(run.transcript.find(Echo(prompt, bad) + "\n" + prompt.refusal + "\n"), std::string::npos);
      }
    }
  }
}

// The comma is refused as it is typed, with a beep: "4,000" is typed as 4000 and the user hears
// that the comma did not count.
TEST(TypedNumbersTest, ACommaTypedInANumberBeeps) {
  const Outcome clean = RunFlowC(kPrompts.size(), {});
  ASSERT_FALSE(clean.num.empty());
  const Outcome run = RunFlowC(2, {"4,000"});
  EXPECT_EQ(run.num, clean.num);
  EXPECT_EQ(run.beeps, clean.beeps + 1);
  EXPECT_NE(run.transcript.find(Echo(kPrompts[2], "4000") + "\n"), std::string::npos);
}

}  // namespace
}  // namespace morvane
