// Output files by number replace the earlier file only when complete: a failed write or a close
// that cannot put the file in place leaves the earlier file and no temporary file, with one
// report; an append-only folder has its files written in place and keeps no temporary file; no
// open waits on a pipe; a failed step opens no output file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_attribute.h"
#include "tests/support/never_waits.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// Two cases of 22-byte lines (20 x's and CR LF): 20 lines make 440 bytes, over the 100-byte limit
// but all in one piece, so the failure meets the close; 10000 lines make 220,000 bytes, past both
// the 100,000 limit and one 64 kB piece, so a piece meets it before the close.
TEST(OutputReplacement, AFailedWriteIsReportedOnceAndLeavesTheEarlierFile) {
  // Text is written out in pieces of 64 kB: the failure is met at the close, or at the piece.
  const std::pair<rlim_t, int> cases[] = {{100, 20}, {100000, 10000}};  // size limit, lines of 21 + 2 bytes
  for (const auto& [sizeLimit, lines] : cases) {
    SCOPED_TRACE(lines);
    ScratchDirectory scratch;
    ScratchDirectory::write("table.dvd", "earlier table\r\n");
    HeadlessConsole h({"{YES}"});
    {
      // Held only inside this block, so the limit is gone before the checks below read the folder.
      const FileSizeLimit fullDisk(sizeLimit);
      h.con.open(2, "table.dvd", FileMode::Output);
      for (int line = 0; line < lines; ++line) h.con.writeLine(2, std::string(20, 'x'));
      h.con.close(2);
    }
    // A single box stands for the whole failed file, in either case.
    ASSERT_EQ(h.boxes().size(), 1u);
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #61");
    EXPECT_NE(h.boxes()[0].text.find("\nDisk full\nContinue?"), std::string::npos);
    // The failure marks the step, which the last test shows keeps later output files from opening.
    EXPECT_TRUE(h.con.stepFailed());
    EXPECT_EQ(ScratchDirectory::read("table.dvd"), "earlier table\r\n");
    // The folder lists only the earlier file, so no temporary file outlived the failure.
    EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"table.dvd"});
  }
}

TEST(OutputReplacement, AFileWrittenInManyPiecesComesOutWhole) {
  ScratchDirectory scratch;
  HeadlessConsole h;
  h.con.open(1, "curve.vtb", FileMode::Output);
  std::string expected;
  for (int line = 1; line <= 20000; ++line) {
    const std::string text = "sample " + std::to_string(line);
    h.con.writeLine(1, text);
    expected += text + "\r\n";
    if (line == 7) h.con.flush(1);
  }
  h.con.close(1);
  EXPECT_TRUE(h.boxes().empty());
  EXPECT_EQ(ScratchDirectory::read("curve.vtb"), expected);
  EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"curve.vtb"});
}

TEST(OutputReplacement, ACloseThatCannotPutTheFileInPlaceIsReportedAndLeavesNoTemporaryFile) {
  ScratchDirectory scratch;
  HeadlessConsole h({"{YES}"});
  h.con.open(1, "curve.vtb", FileMode::Output);
  h.con.writeLine(1, "complete");
  // Made after the open and before the close, so only the final step of putting the file in place
  // can fail.
  fs::create_directory("curve.vtb");  // taken meanwhile by a folder: the rename cannot replace it
  h.con.close(1);
  ASSERT_EQ(h.boxes().size(), 1u);
  EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #75");
  // The folder still stands, and the names check shows no temporary file either.
  EXPECT_TRUE(fs::is_directory("curve.vtb"));
  EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"curve.vtb"});
}

// Gives 0 when stat fails; an unchanged inode shows a file was rewritten in place rather than
// replaced by another.
ino_t Inode(const std::string& name) {
  struct stat info{};
  return ::stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

const char* const NoAppendOnlyFolder = "making a folder append-only takes root and a file system with the flag";

TEST(OutputReplacement, AnAppendOnlyFolderHasItsFilesWrittenInPlaceAndKeepsNoTemporaryFile) {
  ScratchDirectory scratch;
  ScratchDirectory::write("pump.sim", "an earlier simulation, longer than the new one\r\n");
  const ino_t earlier = Inode("pump.sim");
  const FolderAttribute appendOnly(".", FS_APPEND_FL);
  // The flag may be unavailable, and the test is then skipped rather than failed.
  if (!appendOnly.applied()) GTEST_SKIP() << NoAppendOnlyFolder;
  HeadlessConsole h;
  h.con.open(1, "pump.sim", FileMode::Output);
  h.con.open(2, "pump.prm", FileMode::Output);
  std::string text;
  for (int line = 1; line <= 10000; ++line) text += "line " + std::to_string(line) + "\r\n";
  h.con.writeText(1, text);
  h.con.flush(1);
  h.con.writeLine(2, "new parameters");
  // The new file has no name in the folder until its close, even after a write to it.
  EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"pump.sim"}) << "a new file is made at its close";
  h.con.close(1);
  h.con.writeText(2, "short");
  h.con.close(2);
  EXPECT_TRUE(h.boxes().empty());
  // The new text is read back exactly, so no byte of the earlier content remains after it.
  EXPECT_EQ(ScratchDirectory::read("pump.sim"), text);
  // Same inode: the earlier file was overwritten, not replaced.
  EXPECT_EQ(Inode("pump.sim"), earlier);
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), "new parameters\r\nshort");
  EXPECT_EQ(ScratchDirectory::names(), (std::vector<std::string>{"pump.prm", "pump.sim"}));
}

TEST(OutputReplacement, AFailureInAnAppendOnlyFolderLeavesTheEarlierFileWholeAndNothingElse) {
  const std::string earlier = "earlier simulation\r\n";
  struct Case {
    std::string name;
    std::function<void(HeadlessConsole&)> step;  // writes pump.sim and the new pump.prm
    std::size_t boxes;
  };
  const Case cases[] = {
      {"a full disk at the close", [](HeadlessConsole& h) {
         // 20 lines of 22 bytes make 440 bytes, beyond the 100-byte limit, so the close fails and
         // is reported once.
         const FileSizeLimit fullDisk(100);
         h.con.open(1, "pump.sim", FileMode::Output);
         for (int line = 0; line < 20; ++line) h.con.writeLine(1, std::string(20, 'x'));
         h.con.close(1);
       }, 1},
      {"a run ended before the close", [](HeadlessConsole& h) {
         h.con.open(1, "pump.sim", FileMode::Output);
         h.con.open(2, "pump.prm", FileMode::Output);
         h.con.writeLine(1, "new simulation");
         h.con.writeLine(2, "new parameters");
         // The window closes while both files are open, before pump.sim's close, and no box is
         // expected.
         h.closeWindow();
         h.con.close(1);
       }, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory scratch;
    ScratchDirectory::write("pump.sim", earlier);
    const FolderAttribute appendOnly(".", FS_APPEND_FL);
    if (!appendOnly.applied()) GTEST_SKIP() << NoAppendOnlyFolder;
    HeadlessConsole h({"{YES}"});
    h.runToEnd([&] { c.step(h); });
    EXPECT_EQ(h.boxes().size(), c.boxes);
    EXPECT_EQ(ScratchDirectory::read("pump.sim"), earlier);
    // Neither a new pump.prm nor a temporary file is left.
    EXPECT_EQ(ScratchDirectory::names(), std::vector<std::string>{"pump.sim"});
  }
}

TEST(OutputReplacement, NoOpenWaitsOnAPipeAndAnOutputReplacesIt) {
  ScratchDirectory scratch;
  const NeverWaits watchdog(20);
  ASSERT_EQ(::mkfifo("pipe", 0644), 0);
  HeadlessConsole h;
  for (FileMode mode : {FileMode::Input, FileMode::Binary, FileMode::Append}) {
    // Each reading or appending mode is refused with 68 at once, instead of blocking for a writer
    // on the pipe.
    EXPECT_EQ(h.con.tryOpen(1, "pipe", mode), 68) << static_cast<int>(mode);
  }
  EXPECT_TRUE(h.con.pipeOrDeviceExists("pipe"));
  // A pipe counts as a pipe or device, not as a file.
  EXPECT_FALSE(h.con.fileExists("pipe"));
  // An output open replaces the pipe with a regular file, as the checks below show.
  h.con.open(1, "pipe", FileMode::Output);
  h.con.writeLine(1, "now a file");
  h.con.close(1);
  EXPECT_EQ(ScratchDirectory::read("pipe"), "now a file\r\n");
  EXPECT_FALSE(h.con.pipeOrDeviceExists("pipe"));
  EXPECT_TRUE(h.boxes().empty());
}

TEST(OutputReplacement, AFailedStepOpensNoOutputFileUntilTheNextStep) {
  ScratchDirectory scratch;
  HeadlessConsole h({"{YES}"});
  // The input file is missing, so this open fails the step; its box is answered {YES}.
  h.con.open(1, "absent.raw", FileMode::Input);
  // While the step is failed, an output open gives 53 and makes no file.
  EXPECT_EQ(h.con.tryOpen(2, "later.prm", FileMode::Output), 53);
  h.con.open(2, "later.prm", FileMode::Output);
  h.con.writeLine(2, "never written");
  h.con.close(2);
  EXPECT_EQ(h.boxes().size(), 1u);
  EXPECT_FALSE(fs::exists("later.prm"));
  // A new step clears the failure, and the same open then succeeds.
  h.con.beginStep();
  EXPECT_FALSE(h.con.stepFailed());
  EXPECT_EQ(h.con.tryOpen(2, "later.prm", FileMode::Output), 0);
}

TEST(OutputReplacement, TheNewFileKeepsTheModeOfTheEarlierOneAndIsWrittenThroughALink) {
  ScratchDirectory scratch;
  ScratchDirectory::write("pump.prm", "earlier");
  ::chmod("pump.prm", 0640);
  // Output goes to link.prm, a symlink to pump.prm.
  fs::create_symlink("pump.prm", "link.prm");
  HeadlessConsole h;
  h.con.open(1, "link.prm", FileMode::Output);
  h.con.writeText(1, "new");
  h.con.close(1);
  // The link survives, and the new content lands in its target.
  EXPECT_TRUE(fs::is_symlink("link.prm"));
  EXPECT_EQ(ScratchDirectory::read("pump.prm"), "new");
  struct stat info{};
  ASSERT_EQ(::stat("pump.prm", &info), 0);
  // Only the permission bits are compared; the new file kept the target's 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ScratchDirectory::names(), (std::vector<std::string>{"link.prm", "pump.prm"}));
}

}  // namespace
}  // namespace console
