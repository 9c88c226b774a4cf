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
#include <cstring>
#include <filesystem>
#include <string_view>

namespace console {
namespace {

enum class Holder { Nobody, ThisProcess, AnotherProcess, EndedProcess };

// The lock file's name for a device: LCK.. and the base name of its real path, empty when the
// device does not exist (its open says why).
std::string LockFileName(const std::string& devicePath) {
  std::error_code failure;
  const std::filesystem::path device = std::filesystem::canonical(devicePath, failure);
  return failure ? std::string() : "LCK.." + device.filename().string();
}

// The process id a lock file's content names, or 0 when it names none. A binary int is told
// from text by its size and a zero byte: every process id is below 2^22.
pid_t NamedProcess(std::string_view content) {
  const std::size_t digits = content.find_first_not_of(' ');
  if (digits != std::string_view::npos && std::isdigit(static_cast<unsigned char>(content[digits]))) {
    const char* end = content.data() + content.size();
    pid_t pid = 0;
    const auto [after, failure] = std::from_chars(content.data() + digits, end, pid);
    const bool ended = after == end || std::isspace(static_cast<unsigned char>(*after));
    return failure == std::errc() && ended ? pid : 0;
  }
  if (content.size() == sizeof(int) && content.find('\0') != std::string_view::npos) {
    int pid = 0;
    std::memcpy(&pid, content.data(), sizeof pid);
    return pid > 0 ? pid : 0;
  }
  return 0;
}

// Who holds the lock file `lockFile`. Not following a symlink, and not waiting on a pipe, that
// someone has put in its place: neither is a lock.
Holder HolderOf(const std::string& lockFile) {
  const int fd = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Holder::Nobody;
  char content[64];
  std::size_t size = 0;
  while (size < sizeof content) {
    const ssize_t got = ::read(fd, content + size, sizeof content - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  ::close(fd);
  const pid_t pid = NamedProcess(std::string_view(content, size));
  if (pid == 0) return Holder::Nobody;
  if (pid == ::getpid()) return Holder::ThisProcess;
  // A process of another user is alive too, though this one may not signal it.
  return ::kill(pid, 0) == 0 || errno == EPERM ? Holder::AnotherProcess : Holder::EndedProcess;
}

enum class Creation { Created, Exists, Refused };

// Writes this process's lock file whole under a name of its own first and links it into place,
// so that no other program ever reads it half written, and a lock already there stays.
Creation CreateLockFile(const std::string& directory, const std::string& lockFile) {
  const std::string ownName = directory + "/LTMP." + std::to_string(::getpid());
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

}  // namespace

std::vector<std::string> UucpLockDirectories() { return {"/var/lock", "/run/lock"}; }

bool UucpLock::take(const std::string& devicePath) {
  release();
  const std::string name = LockFileName(devicePath);
  if (name.empty()) return true;
  bool alreadyOurs = false;
  for (const std::string& directory : directories_) {
    const std::string lockFile = directory + "/" + name;
    switch (HolderOf(lockFile)) {
      case Holder::AnotherProcess: return false;
      case Holder::ThisProcess: alreadyOurs = true; break;
      case Holder::EndedProcess: ::unlink(lockFile.c_str()); break;
      case Holder::Nobody: break;
    }
  }
  if (alreadyOurs) return true;
  for (const std::string& directory : directories_) {
    const std::string lockFile = directory + "/" + name;
    switch (CreateLockFile(directory, lockFile)) {
      case Creation::Created: taken_ = lockFile; return true;
      // Another program took it since the look above, or a file that names no process is there.
      case Creation::Exists: return HolderOf(lockFile) != Holder::AnotherProcess;
      case Creation::Refused: break;
    }
  }
  return true;
}

void UucpLock::release() {
  if (taken_.empty()) return;
  if (HolderOf(taken_) == Holder::ThisProcess) ::unlink(taken_.c_str());
  taken_.clear();
}

}  // namespace console
