// The diagnostic listings of the fit go to the printer, which the headless runner writes to
// morvane-printer.txt: a pipe of that name is neither waited on nor written to; the run goes on to
// its end and the standard error says why the pages are missing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/main_program/headless_program.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(DiagnosticPrinterTest, APipeNamedAsThePrinterFileHoldsNothingUp) {
  ScratchDirectory scratch;
  std::string table;
  for (int x = 0; x <= 10; ++x) table += std::to_string(x) + "\t" + std::to_string(x * x) + "\r\n";
  ScratchDirectory::write("pump.raw", table);
  // Menu C with the diagnostic listings on; the script ends at the fit's first diagnostic
  // question, which closes the window: the page of listed points is printed at the run's end.
  ScratchDirectory::write("keys.txt", "D\nC+\npump\n1\n0\n0\n10\n10000\n");
  ASSERT_EQ(::mkfifo("morvane-printer.txt", 0644), 0);
  const HeadlessOutcome outcome = RunHeadless("keys.txt", 60);
  EXPECT_EQ(outcome.exitCode, 3) << outcome.output;  // the script ran out
  EXPECT_NE(outcome.output.find("morvane: a printer page could not be written to morvane-printer.txt: it is a pipe "
                                "or a device, not a regular file\n"),
            std::string::npos)
      << outcome.output;
  struct stat info{};
  ASSERT_EQ(::stat("morvane-printer.txt", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
