// Flow C over an earlier run's files when a file cannot be written: one report, back to the
// menu, nothing offered for sending, and every file not written whole is the earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/headless.h"
#include "main_program/flows.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_directory.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

// X = 0 to points - 1, Y = X squared, read with the decimal point answer 1.
std::string Table(int points) {
  std::string text;
  for (int x = 0; x < points; ++x) text += std::to_string(x) + "\t" + std::to_string(x * x) + "\r\n";
  return text;
}

// Flow C on pump.raw of 11 points, N at the send and mode questions, then Q.
const std::vector<std::string> EarlierRun{"D", "C", "pump", "1", "0", "0", "10", "10000", "n", "n", "Q", "{x}"};

std::map<std::string, std::string> Files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    files[name] = ScratchDirectory::read(name);
  }
  return files;
}

TEST(FailedWriteFlowTest, AFileThatCannotBeWrittenEndsTheFlowAndLeavesTheEarlierFiles) {
  struct Case {
    std::string name;
    rlim_t sizeLimit;
    std::vector<std::string> keys;      // up to the report, which is answered Yes, then Q
    std::vector<std::string> replaced;  // written whole before the failure
  };
  // 200 points: about 15 kB of derived check file, 6 kB of translated table, 23 kB of fit file.
  const Case cases[] = {
      {"the derived check file", 5000, {"D", "C", "pump", "1", "{YES}", "Q", "{x}"}, {}},
      {"the fit file", 20000, {"D", "C", "pump", "1", "0", "0", "199", "10000", "{YES}", "Q", "{x}"},
       {"pump.dvd", "pump.num"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    ScratchDirectory::write("pump.raw", Table(11));
    console::HeadlessConsole earlier(EarlierRun);
    ASSERT_EQ(earlier.runToEnd([&] { MainProgram(earlier.con); }), 0);
    ASSERT_FALSE(earlier.scriptRanOut());
    ScratchDirectory::write("pump.raw", Table(200));
    const std::map<std::string, std::string> before = Files();
    ASSERT_EQ(before.size(), 6u);

    console::HeadlessConsole h(c.keys);
    std::optional<int> exitCode;
    {
      const FileSizeLimit fullDisk(c.sizeLimit);
      exitCode = h.runToEnd([&] { MainProgram(h.con); });
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(h.scriptRanOut());
    ASSERT_EQ(h.boxes().size(), 1u);
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #61");
    EXPECT_EQ(h.transcript().find("Send Morvane parameters"), std::string::npos);
    const std::map<std::string, std::string> after = Files();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), name) != c.replaced.end();
      EXPECT_EQ(after.at(name) != bytes, replaced) << name;
    }
  }
}

}  // namespace
}  // namespace morvane
