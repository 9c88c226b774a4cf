// The morvane-headless runner's contract, as far as it holds whatever the program does: usage
// errors, the end of the key file, and the screen dumps' shape.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;
};

Outcome RunHeadless(const std::string& arguments) {
  const std::string command = std::string(MORVANE_HEADLESS) + " " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ScratchDirectory::read("out.txt")};
}

TEST(HeadlessRunner, UsageErrorsExitWithTwo) {
  ScratchDirectory scratch;
  ScratchDirectory::write("bad.keys", "ok\n{NOSUCHKEY}\n");
  for (const char* arguments : {"", "a b", "keys --pictures dir", "keys --images", "keys --virtual-time more", "missing.keys",
                                "bad.keys"})
    EXPECT_EQ(RunHeadless(arguments).exitCode, 2) << arguments;
  EXPECT_NE(ScratchDirectory::read("err.txt").find("line 2: no key is named {NOSUCHKEY}"), std::string::npos);
}

TEST(HeadlessRunner, ClosingTheWindowExitsWithZeroAndAnAnswerWithoutABoxEndsTheScript) {
  ScratchDirectory scratch;
  const std::pair<std::string, int> cases[] = {
      {"{CLOSE}\n", 0},
      {"{YES}\n", 3},  // the program's first read wants a key, not a box's answer
      {"{NO}\n", 3},
  };
  for (const auto& [keys, exitCode] : cases) {
    ScratchDirectory::write("run.keys", keys);
    const Outcome outcome = RunHeadless("run.keys");
    EXPECT_EQ(outcome.exitCode, exitCode) << keys;
    EXPECT_EQ(outcome.out.find("--- the script answers a message box, but the program reads a key ---") !=
                  std::string::npos,
              exitCode == 3)
        << keys;
  }
}

TEST(HeadlessRunner, TheImageDirectoryIsMadeWhenMissingAndAPathThatCannotBeOneIsAUsageError) {
  ScratchDirectory scratch;
  ScratchDirectory::write("empty.keys", "");
  ScratchDirectory::write("plain.txt", "");
  const std::pair<std::string, int> cases[] = {
      {"shots", 3},
      {"deeper/shots", 3},
      {"plain.txt", 2},
      {"plain.txt/shots", 2},
  };
  for (const auto& [directory, exitCode] : cases) {
    EXPECT_EQ(RunHeadless("empty.keys --images " + directory).exitCode, exitCode) << directory;
    EXPECT_EQ(std::filesystem::is_directory(directory), exitCode == 3) << directory;
  }
  EXPECT_NE(ScratchDirectory::read("err.txt").find("cannot make the image directory plain.txt/shots"), std::string::npos);
}

TEST(HeadlessRunner, AKeyFileThatRunsOutExitsWithThreeAfterAFinalScreen) {
  ScratchDirectory scratch;
  ScratchDirectory::write("empty.keys", "");
  for (const char* arguments : {"empty.keys", "- </dev/null"}) {
    const Outcome outcome = RunHeadless(arguments);
    EXPECT_EQ(outcome.exitCode, 3) << arguments;
    // The program's first read and the end each write a screen: a header and 25 rows, no trailing spaces.
    std::istringstream lines(outcome.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 52u) << outcome.out;
    EXPECT_EQ(all[0], "--- screen 1 ---");
    EXPECT_EQ(all[26], "--- screen 2 ---");
    for (const std::string& line : all) EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
  }
}

}  // namespace
