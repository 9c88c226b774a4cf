// The morvane-headless runner's contract, as far as it holds whatever the program does: usage
// errors, the end of the key file, screens that cannot be written, and the screen dumps' shape.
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

// `standardOutput` is the shell's redirection of the runner's standard output.
Outcome RunHeadless(const std::string& arguments, const std::string& standardOutput = ">out.txt") {
  const std::string command = std::string(MORVANE_HEADLESS) + " " + arguments + " " + standardOutput + " 2>err.txt";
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

TEST(HeadlessRunner, HelpPrintsTheUsageAndExitsWithZero) {
  ScratchDirectory scratch;
  for (const char* arguments : {"--help", "keys --help", "keys --images dir --help"}) {
    const Outcome outcome = RunHeadless(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << arguments;
    EXPECT_NE(outcome.out.find("usage: "), std::string::npos) << arguments;
    EXPECT_NE(outcome.out.find(" KEYFILE [--images DIR] [--virtual-time]\n"), std::string::npos) << arguments;
    EXPECT_EQ(outcome.out.find("--- screen"), std::string::npos) << arguments;  // the program did not run
    EXPECT_EQ(ScratchDirectory::read("err.txt"), "") << arguments;
    EXPECT_FALSE(std::filesystem::exists("dir")) << arguments;
  }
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

// Only a reader that has gone ends the run as a close; closed or on a full disk, the screens are
// lost, and the runner says so and ends with a code of its own before the program writes a file.
// Closed, standard output stays closed: nothing the runner opens takes its number.
TEST(HeadlessRunner, ScreensThatCannotBeWrittenEndTheRunWithFourAndTheCause) {
  ScratchDirectory scratch;
  std::filesystem::copy_file(MORVANE_EXAMPLES "/thermocouple_k.raw", "k.raw");
  ScratchDirectory::write("k.sim", "earlier simulation\r\n");
  ScratchDirectory::write("run.keys", "D\nC\nk\n2\n0\n0\n50\n10000\n");
  const std::pair<std::string, std::string> cases[] = {
      {">&-", "Bad file descriptor"},
      {">/dev/full", "No space left on device"},
  };
  for (const auto& [redirection, cause] : cases) {
    EXPECT_EQ(RunHeadless("run.keys", redirection).exitCode, 4) << redirection;
    EXPECT_EQ(ScratchDirectory::read("err.txt"), std::string(MORVANE_HEADLESS) + ": the screens cannot be written to " +
                                                     "standard output (" + cause + "); the run is ended as by a closed window\n");
    EXPECT_EQ(ScratchDirectory::read("k.sim"), "earlier simulation\r\n") << redirection;
    EXPECT_EQ(ScratchDirectory::names(), (std::vector<std::string>{"err.txt", "k.raw", "k.sim", "run.keys"})) << redirection;
  }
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
