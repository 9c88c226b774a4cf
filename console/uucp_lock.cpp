// UUCP lock files: reading who holds one, and writing this process's own.
// A lock file is LCK.. and the device's name; it holds the process id in ASCII, ten columns
// right-aligned and a newline (some programs add their name after it), or in the oldest form
// a binary int.
#include "console/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>

namespace console {
namespace {

enum class Holder { Nobody, ThisProcess, AnotherProcess, EndedProcess, Unreadable };

// Every process id is below it: the largest limit the kernel allows.
constexpr int ProcessIdLimit = 1 << 22;

// The lock files this process holds, for an end that cannot wait for their release. Every change
// this process makes in a lock folder is made under the mutex, so that such an end finds no file
// of it half made. Never destroyed: the end may come from another thread while the process ends.
struct HeldLocks {
  std::timed_mutex mutex;
  std::set<std::string> files;
};

HeldLocks& Held() {
  static HeldLocks& held = *new HeldLocks;
  return held;
}

// The lock file's name for a device: LCK.. and the base name of its real path, empty when the
// device does not exist (its open says why).
std::string LockFileName(const std::string& devicePath) {
  std::error_code failure;
  const std::filesystem::path device = std::filesystem::canonical(devicePath, failure);
  return failure ? std::string() : "LCK.." + device.filename().string();
}

// This process's own name in a lock folder, for a file on its way into place or out of it.
std::string OwnName(const std::string& directory) { return directory + "/LTMP." + std::to_string(::getpid()); }

// Only digits and spaces, perhaps with a newline at the end ("123" LF).
bool DigitsAndSpaces(std::string_view content) {
  if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
  return content.find_first_not_of("0123456789 ") == std::string_view::npos;
}

// The process id of the text form, or 0: spaces, the digits, then the end or a space or a newline
// (before the program's name, where one is added).
pid_t TextProcessId(std::string_view content) {
  const std::size_t digits = content.find_first_not_of(' ');
  if (digits == std::string_view::npos || !std::isdigit(static_cast<unsigned char>(content[digits]))) return 0;
  const char* end = content.data() + content.size();
  pid_t pid = 0;
  const auto [after, failure] = std::from_chars(content.data() + digits, end, pid);
  const bool ended = after == end || std::isspace(static_cast<unsigned char>(*after));
  return failure == std::errc() && ended ? pid : 0;
}

// The process id of the binary form, an int as this machine stores it, or 0.
pid_t BinaryProcessId(std::string_view content) {
  int pid = 0;
  std::memcpy(&pid, content.data(), sizeof pid);
  return pid > 0 && pid < ProcessIdLimit ? pid : 0;
}

// The process id a lock file's content names, or 0 when it names none. Four bytes are the binary
// form unless they are digits and spaces: a binary id, below 2^22, has 0 for its high byte, which
// the text form never holds, so neither is ever read as the other.
pid_t NamedProcess(std::string_view content) {
  static_assert(sizeof(int) == 4);
  if (content.size() == sizeof(int) && !DigitsAndSpaces(content)) return BinaryProcessId(content);
  return TextProcessId(content);
}

// The first bytes of the lock file `lockFile`, none when there is no such file or a symlink or a
// pipe that someone has put in its place (neither is a lock, nor followed or waited on); no text
// at all when a file is there that this process may not read.
std::optional<std::string> LockFileContent(const std::string& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Where the folder itself may not be searched, nothing tells that a lock is there.
    struct stat info{};
    if (errno == EACCES && ::lstat(lockFile.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return std::nullopt;
    return std::string();
  }
  char content[64];
  std::size_t size = 0;
  while (size < sizeof content) {
    const ssize_t got = ::read(fd, content + size, sizeof content - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return std::string(content, size);
}

// Who holds the lock file `lockFile`.
Holder HolderOf(const std::string& lockFile, const std::function<bool(pid_t)>& processRuns) {
  const std::optional<std::string> content = LockFileContent(lockFile);
  if (!content) return Holder::Unreadable;
  const pid_t pid = NamedProcess(*content);
  if (pid == 0) return Holder::Nobody;
  if (pid == ::getpid()) return Holder::ThisProcess;
  return processRuns(pid) ? Holder::AnotherProcess : Holder::EndedProcess;
}

// Who holds the lock file `lockFile` in `directory`, once a lock of a process that has ended is
// removed where this user may. Another program may put its own lock in that place between the
// look and the removal: the lock is renamed aside first, where no other program changes it, and
// looked at again there; one that does not name an ended process goes back.
Holder HolderOnceEndedRemoved(const std::string& directory, const std::string& lockFile,
                              const std::function<bool(pid_t)>& processRuns) {
  const Holder holder = HolderOf(lockFile, processRuns);
  const std::string aside = OwnName(directory);
  if (holder != Holder::EndedProcess || ::rename(lockFile.c_str(), aside.c_str()) != 0) return holder;
  const Holder asideHolder = HolderOf(aside, processRuns);
  if (asideHolder == Holder::EndedProcess) {
    ::unlink(aside.c_str());
    return Holder::Nobody;
  }
  ::rename(aside.c_str(), lockFile.c_str());
  return asideHolder;
}

// What keeps the device from this process where `holder` holds `lockFile`.
std::optional<UucpLock::Refusal> RefusalBy(Holder holder, const std::string& lockFile) {
  if (holder == Holder::AnotherProcess) return UucpLock::Refusal{lockFile, false};
  if (holder == Holder::Unreadable) return UucpLock::Refusal{lockFile, true};
  return std::nullopt;
}

enum class Creation { Created, Exists, Refused };

// Writes this process's lock file whole under a name of its own first and links it into place,
// so that no other program ever reads it half written, and a lock already there stays.
Creation CreateLockFile(const std::string& directory, const std::string& lockFile) {
  const std::string ownName = OwnName(directory);
  ::unlink(ownName.c_str());
  const int fd = ::open(ownName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Creation::Refused;
  std::string content = std::to_string(::getpid());
  content.insert(0, content.size() < 10 ? 10 - content.size() : 0, ' ');
  content += '\n';
  // Readable by every program that looks, whatever this process's umask.
  const bool written =
      ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && ::fchmod(fd, 0644) == 0;
  ::close(fd);
  const bool linked = written && ::link(ownName.c_str(), lockFile.c_str()) == 0;
  const int linkFailure = errno;
  ::unlink(ownName.c_str());
  if (linked) return Creation::Created;
  return written && linkFailure == EEXIST ? Creation::Exists : Creation::Refused;
}

// Removes the lock file `lockFile` if it is still this process's.
void RemoveIfOwn(const std::string& lockFile) {
  const std::optional<std::string> content = LockFileContent(lockFile);
  if (content && NamedProcess(*content) == ::getpid()) ::unlink(lockFile.c_str());
}

}  // namespace

std::vector<std::string> UucpLockDirectories() { return {"/var/lock", "/run/lock"}; }

// A process of another user is alive too, though this one may not signal it.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

std::optional<UucpLock::Refusal> UucpLock::take(const std::string& devicePath) {
  release();
  const std::string name = LockFileName(devicePath);
  if (name.empty()) return std::nullopt;
  HeldLocks& held = Held();
  const std::lock_guard guard(held.mutex);
  bool alreadyOurs = false;
  for (const std::string& directory : directories_) {
    const std::string lockFile = directory + "/" + name;
    const Holder holder = HolderOnceEndedRemoved(directory, lockFile, processRuns_);
    if (std::optional<Refusal> refusal = RefusalBy(holder, lockFile)) return refusal;
    alreadyOurs = alreadyOurs || holder == Holder::ThisProcess;
  }
  if (alreadyOurs) return std::nullopt;
  for (const std::string& directory : directories_) {
    const std::string lockFile = directory + "/" + name;
    switch (CreateLockFile(directory, lockFile)) {
      case Creation::Created:
        taken_ = lockFile;
        held.files.insert(lockFile);
        return std::nullopt;
      // Another program took it since the look above, or a file that names no process is there.
      case Creation::Exists: return RefusalBy(HolderOf(lockFile, processRuns_), lockFile);
      case Creation::Refused: break;
    }
  }
  return std::nullopt;
}

void UucpLock::release() {
  if (taken_.empty()) return;
  HeldLocks& held = Held();
  const std::lock_guard guard(held.mutex);
  RemoveIfOwn(taken_);
  held.files.erase(taken_);
  taken_.clear();
}

// The mutex stays taken: the process ends next, and no lock file may be made in the meantime. A
// file system so stuck that a lock's making holds the mutex for a second gets no sweep.
void RemoveOwnLockFiles() {
  HeldLocks& held = Held();
  if (!held.mutex.try_lock_for(std::chrono::seconds(1))) return;
  for (const std::string& lockFile : held.files) RemoveIfOwn(lockFile);
}

}  // namespace console
