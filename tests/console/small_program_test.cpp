// A small program run headless from its first statement to its end, the way the real one runs:
// it prints, wraps, scrolls, reads a typed line and a key, writes and reads numbered files,
// meets a platform error and ends.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "console/program_run.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

void SmallProgram(Console& con) {
  con.printLine("Name? ");
  con.locate(1, 7);
  const std::string name = con.readLine(AnswerKind::Text);
  con.open(1, name + ".txt", FileMode::Output);
  for (int i = 1; i <= 3; ++i) con.writeLine(1, "row " + std::to_string(i) + "," + std::to_string(i * i));
  con.close(1);
  con.open(1, name + ".txt", FileMode::Input);
  while (!con.atEnd(1)) {
    con.print(con.inputItem(1));
    con.nextPrintZone();
    con.print(static_cast<float>(con.inputNumber(1)));
    con.newLine();
  }
  con.close(1);
  con.print("Key? ");
  const std::string key = con.waitKey();
  con.printLine(key);
  con.print(std::string(100, '='));  // wraps
  con.newLine();
  for (int i = 0; i < 20; ++i) con.printLine("filler");  // scrolls
  con.open(2, "no-such-file.raw", FileMode::Input);     // error 53; Yes goes on
  con.endProgram();
}

TEST(SmallProgram, RunsHeadlessFromStartToEnd) {
  ScratchDirectory scratch;
  HeadlessConsole h({"pump", "{k}", "{YES}", "{x}"});
  EXPECT_EQ(RunProgram(h.con, SmallProgram), 0);
  EXPECT_EQ(ScratchDirectory::read("pump.txt"), "row 1,1\r\nrow 2,4\r\nrow 3,9\r\n");
  ASSERT_EQ(h.boxes().size(), 1u);
  EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #53");
  // 1 row of the question, 3 of the file, 1 of the key, 2 of the wrapped rule and 20 fillers make
  // 27 rows: the last new line scrolls too, so 4 rows have gone up off the screen.
  EXPECT_EQ(h.row(1), "Key? k");
  EXPECT_EQ(h.row(2), std::string(80, '='));
  EXPECT_EQ(h.row(3), std::string(20, '='));
  EXPECT_EQ(h.row(4), "filler");
  EXPECT_EQ(h.row(23), "filler");
  EXPECT_EQ(h.row(24), "");
  EXPECT_EQ(h.row(25), "Press any key to continue");
  EXPECT_FALSE(h.scriptRanOut());
  const std::string transcript = h.transcript();
  EXPECT_NE(transcript.find("--- screen 1 ---\nName?\n"), std::string::npos);
  EXPECT_NE(transcript.find("--- screen 2 ---\nName? pump\nrow 1          1\nrow 2          4\nrow 3          9\nKey?\n"),
            std::string::npos);
  EXPECT_NE(transcript.find("--- box Unhandled Error #53 ---"), std::string::npos);
}

}  // namespace
}  // namespace console
