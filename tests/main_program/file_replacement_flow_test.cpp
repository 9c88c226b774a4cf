// Flow C over an earlier run's files where they cannot be replaced through a temporary file
// beside them: as an ordinary user in a shared folder they may not write to, or among someone
// else's files in a folder with the sticky bit, and in an append-only folder. Every file is
// rewritten in place, byte for byte as a run in an ordinary folder writes it, and no temporary
// file is left. The program runs under the headless runner, as another user when the test is root.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/folder_attribute.h"
#include "tests/support/scratch_directory.h"

namespace {

const std::vector<std::string> Outputs = {"tank.dvd", "tank.num", "tank.prm", "tank.sim", "tank.vtb"};

// A level transmitter on a tank with a conical bottom: 45 points of mA against litres, read with
// one decimal; two pages of simulated readings.
std::string TankTable() {
  std::string text = "' mA\tlitres\r\n";
  for (int i = 0; i < 45; ++i) {
    const double mA = 4 + 16.0 * i / 44;
    const double level = (mA - 4) / 16;
    const double litres = level < 0.3 ? 1000 * level * level * level / 0.09 : 300 + 1000 * (level - 0.3);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f\t%.1f\r\n", mA, litres);
    text += line;
  }
  return text;
}

const std::string Keys = "D\nC\ntank\n1\n4\n0\n20\n1000\n{SPACE}\n{SPACE}\nN\nN\nQ\n{SPACE}\n";

struct Outcome {
  int exitCode = -1;
  std::string screens;
};

// The headless runner on keys.txt in the current folder, as `user` when one is given.
Outcome RunProgramAs(std::optional<uid_t> user, gid_t group) {
  int output[2];
  if (::pipe(output) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    ::close(output[0]);
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(*user) != 0)) ::_exit(126);
    ::execl(MORVANE_HEADLESS, MORVANE_HEADLESS, "keys.txt", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(output[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
    outcome.screens.append(buffer, static_cast<std::size_t>(got));
  ::close(output[0]);
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

ino_t Inode(const std::string& name) {
  struct stat info{};
  return ::stat(name.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The table, its keys and the files of a run in this folder as it stands, each file then
// replaced by an earlier text anyone may write over; the run's files are the answer.
std::map<std::string, std::string> EarlierRun() {
  ScratchDirectory::write("tank.raw", TankTable());
  ScratchDirectory::write("keys.txt", Keys);
  const Outcome ordinary = RunProgramAs(std::nullopt, 0);
  EXPECT_EQ(ordinary.exitCode, 0) << ordinary.screens;
  std::map<std::string, std::string> files;
  for (const std::string& name : Outputs) {
    files[name] = ScratchDirectory::read(name);
    EXPECT_FALSE(files[name].empty()) << name;
    ScratchDirectory::write(name, "earlier " + name + "\r\n");
    ::chmod(name.c_str(), 0666);
  }
  return files;
}

// Runs flow C again and checks that every earlier file (the same file, not a new one) holds what
// the ordinary run wrote, and that the folder holds nothing else.
void ExpectRewrittenInPlace(const std::map<std::string, std::string>& expected, std::optional<uid_t> user,
                            gid_t group) {
  std::map<std::string, ino_t> inodes;
  for (const std::string& name : Outputs) inodes[name] = Inode(name);
  const Outcome outcome = RunProgramAs(user, group);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.screens;
  EXPECT_EQ(outcome.screens.find("Unhandled Error"), std::string::npos) << outcome.screens;
  for (const std::string& name : Outputs) {
    EXPECT_TRUE(ScratchDirectory::read(name) == expected.at(name)) << name << " is not as an ordinary run writes it";
    if (inodes[name] != 0) {
      EXPECT_EQ(Inode(name), inodes[name]) << name << " is a new file";
    }
  }
  std::vector<std::string> names = {"keys.txt", "tank.raw"};
  names.insert(names.end(), Outputs.begin(), Outputs.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(ScratchDirectory::names(), names);
}

// Root runs the program as nobody; anyone else is an ordinary user already.
struct OrdinaryUser {
  OrdinaryUser() {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    user = nobody ? nobody->pw_uid : 65534;
    group = nobody ? nobody->pw_gid : 65534;
  }
  std::optional<uid_t> user;
  gid_t group = 0;
};

// The folder keeps its mode while the object lives; the scratch folder's own mode after.
struct FolderMode {
  explicit FolderMode(mode_t mode) { ::chmod(".", mode); }
  ~FolderMode() { ::chmod(".", 0700); }
};

TEST(FileReplacementFlowTest, AsAnOrdinaryUserInASharedFolderTheyMayNotWriteTo) {
  ScratchDirectory scratch;
  const std::map<std::string, std::string> expected = EarlierRun();
  const OrdinaryUser ordinary;
  const FolderMode readOnly(0555);
  ExpectRewrittenInPlace(expected, ordinary.user, ordinary.group);
}

TEST(FileReplacementFlowTest, AsAnOrdinaryUserAmongSomeoneElsesFilesInAFolderWithTheStickyBit) {
  const OrdinaryUser ordinary;
  if (!ordinary.user) GTEST_SKIP() << "someone else's files take a second user: run as root, the test uses nobody";
  ScratchDirectory scratch;
  const std::map<std::string, std::string> expected = EarlierRun();
  const FolderMode sharedWithStickyBit(01777);
  ExpectRewrittenInPlace(expected, ordinary.user, ordinary.group);
}

TEST(FileReplacementFlowTest, InAnAppendOnlyFolderWithOneFileNew) {
  ScratchDirectory scratch;
  std::map<std::string, std::string> expected = EarlierRun();
  ::unlink("tank.sim");
  const FolderAttribute appendOnly(".", FS_APPEND_FL);
  if (!appendOnly.applied()) GTEST_SKIP() << "making a folder append-only takes root and a file system with the flag";
  ExpectRewrittenInPlace(expected, std::nullopt, 0);
}

}  // namespace
