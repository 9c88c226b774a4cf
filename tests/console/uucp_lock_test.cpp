// Tests of the UUCP lock files in a lock folder of the test's own, with the processes that run
// told by the test: which process a lock file names in each of its forms, and a lock that
// another program puts in place of an ended one while this one looks.
#include "console/uucp_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace console {
namespace {

// A device file and its lock folder, both in a fresh current directory.
class LockFolder {
 public:
  static constexpr const char* Device = "ttyS9";
  static constexpr const char* LockFile = "LCK..ttyS9";
  LockFolder() { ScratchDirectory::write(Device, ""); }
  std::vector<std::string> directories() const { return {std::filesystem::current_path().string()}; }

 private:
  ScratchDirectory scratch_;
};

// The process id as the lock files hold it: ten columns, right-aligned, and a newline.
std::string LockText(pid_t pid) {
  std::string text = std::to_string(pid);
  return std::string(10 - text.size(), ' ') + text + "\n";
}

// The text form and the binary form (a native int) never read as each other: a file of digits
// and spaces, with or without a newline at its end, is text; any other file of four bytes is a
// binary id, whose high byte is 0 as every process id is below 2^22.
TEST(UucpLock, ReadsTheProcessIdInTheFormItWasWrittenIn) {
  struct Case {
    const char* what;
    std::string content;
    std::optional<pid_t> named;
  };
  const Case cases[] = {
      {"ten columns and a newline", LockText(123), 123},
      {"the program's name after it", "         1 minicom root\n", 1},
      {"four bytes of text", "123\n", 123},
      {"four digits", "4567", 4567},
      {"binary 304, an ASCII digit first", std::string("0\1\0\0", 4), 304},
      {"binary 2617, a digit and a newline first", std::string("9\n\0\0", 4), 2617},
      {"binary 1", std::string("\1\0\0\0", 4), 1},
      {"binary 2^22, above every process id", std::string("\0\0\x40\0", 4), std::nullopt},
      {"four bytes, neither form", "12a\n", std::nullopt},
      {"no process id", "garbage\n", std::nullopt},
      {"an empty file", "", std::nullopt},
  };
  for (const Case& c : cases) {
    LockFolder folder;
    ScratchDirectory::write(LockFolder::LockFile, c.content);
    std::vector<pid_t> asked;
    UucpLock lock(folder.directories(), [&](pid_t pid) {
      asked.push_back(pid);
      return true;
    });
    const std::optional<UucpLock::Refusal> refusal = lock.take(LockFolder::Device);
    EXPECT_EQ(asked, c.named ? std::vector<pid_t>{*c.named} : std::vector<pid_t>{}) << c.what;
    EXPECT_EQ(refusal.has_value(), c.named.has_value()) << c.what;
    EXPECT_EQ(ScratchDirectory::read(LockFolder::LockFile), c.content) << c.what << ": the lock stays as it was";
  }
}

// A lock whose process has ended is removed and this process's own takes its place, leaving
// nothing else behind. Another program may put its own lock there between this program's look
// and the removal: that lock stays, and keeps the device.
TEST(UucpLock, RemovesALockOfAnEndedProcessButNotOnePutInItsPlace) {
  constexpr pid_t Ended = 4001, Taker = 4002;
  const std::vector<std::string> onlyTheLock = {LockFolder::LockFile, LockFolder::Device};
  {
    LockFolder folder;
    ScratchDirectory::write(LockFolder::LockFile, LockText(Ended));
    UucpLock lock(folder.directories(), [&](pid_t pid) { return pid != Ended; });
    EXPECT_FALSE(lock.take(LockFolder::Device));
    EXPECT_EQ(ScratchDirectory::read(LockFolder::LockFile), LockText(::getpid()));
    EXPECT_EQ(ScratchDirectory::names(), onlyTheLock);
  }
  LockFolder folder;
  ScratchDirectory::write(LockFolder::LockFile, LockText(Ended));
  bool taken = false;
  UucpLock lock(folder.directories(), [&](pid_t pid) {
    if (pid == Ended && !taken) {
      ScratchDirectory::write("LCK.new", LockText(Taker));
      std::filesystem::rename("LCK.new", LockFolder::LockFile);
      taken = true;
    }
    return pid == Taker;
  });
  EXPECT_TRUE(lock.take(LockFolder::Device)) << "the device is the taker's";
  EXPECT_EQ(ScratchDirectory::read(LockFolder::LockFile), LockText(Taker));
  EXPECT_EQ(ScratchDirectory::names(), onlyTheLock);
}

}  // namespace
}  // namespace console
