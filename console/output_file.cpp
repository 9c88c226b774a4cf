// Output files: held text written out in large pieces, and the three ways a file takes its
// place (beside and renamed, in place, appended).
#include "console/output_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>

#include "console/platform_errors.h"
#include "console/regular_file.h"

namespace console {
namespace {

// The folder of `path`, ending in a slash, to put a name after.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Written through a symbolic link to a regular file, as an open for output would: the file it
// names is replaced. A link to anything else (a device, a pipe, nothing) is itself replaced.
std::string LinkTarget(const std::string& path) {
  struct stat link{}, named{};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// Files can be made in an append-only folder, but never renamed or removed again.
bool AppendOnlyFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(fd);
  return appendOnly;
}

// In a folder with the sticky bit only the owner of a file, the owner of the folder or root may
// rename over it, however writable the file is.
bool OthersFileInStickyFolder(const std::string& folder, const struct stat& earlier) {
  struct stat info{};
  if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_ISVTX) == 0) return false;
  const uid_t user = ::geteuid();
  return user != 0 && earlier.st_uid != user && info.st_uid != user;
}

// The temporary files of this process not yet renamed or removed, for an end that cannot wait
// for their discard. A file is made and its name noted under the lock, so that none escapes a
// sweep; an earlier file is rewritten in place under it, so that a sweep never ends the process
// with that file part new, part old. Never destroyed: a sweep may come from another thread while
// the process ends.
struct UnfinishedTemporaries {
  std::timed_mutex mutex;
  std::set<std::string> names;
};

UnfinishedTemporaries& Unfinished() {
  static UnfinishedTemporaries& unfinished = *new UnfinishedTemporaries;
  return unfinished;
}

// How long a sweep waits for a temporary's making or a rewrite in place under way: a rewrite of
// the largest file takes milliseconds on a disk that answers.
constexpr auto SweepWait = std::chrono::seconds(5);

void Forget(const std::string& temporary) {
  UnfinishedTemporaries& unfinished = Unfinished();
  const std::lock_guard lock(unfinished.mutex);
  unfinished.names.erase(temporary);
}

// A new file in `folder`, under a name no other file has; -1 (errno set) when none can be made.
int CreateTemporaryIn(const std::string& folder, unsigned& temporaries, std::string& temporary) {
  UnfinishedTemporaries& unfinished = Unfinished();
  const std::lock_guard lock(unfinished.mutex);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + ".morvane-" + std::to_string(::getpid()) + "-" + std::to_string(++temporaries) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) unfinished.names.insert(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Takes the disk room for `bytes` before a file is overwritten, so that a full disk (or a file
// size limit) is met while the earlier text is still whole. A file system that cannot reserve
// room is written without.
bool ReserveRoom(int fd, std::size_t bytes) {
  if (bytes == 0 || ::fallocate(fd, 0, 0, static_cast<off_t>(bytes)) == 0) return true;
  return errno == EOPNOTSUPP;
}

}  // namespace

int OutputFile::openReplacement(std::string_view name, unsigned& temporaries) {
  const std::string target = LinkTarget(std::string(name));
  struct stat earlier{};
  const bool exists = ::stat(target.c_str(), &earlier) == 0;
  if (!exists && errno != ENOENT) return OpenError(errno, name, FileMode::Output);
  if (exists && S_ISDIR(earlier.st_mode)) return error::PathFileAccessError;
  if (exists && ::access(target.c_str(), W_OK) != 0) return OpenError(errno, name, FileMode::Output);
  const std::string folder = FolderOf(target);
  if (AppendOnlyFolder(folder) || (exists && OthersFileInStickyFolder(folder, earlier)))
    return openInPlace(target, exists);
  return openBeside(target, exists ? &earlier : nullptr, temporaries);
}

int OutputFile::openBeside(const std::string& target, const struct stat* earlier, unsigned& temporaries) {
  std::string temporary;
  const int fd = CreateTemporaryIn(FolderOf(target), temporaries, temporary);
  if (fd < 0) return earlier ? openInPlace(target, true) : OpenError(errno, target, FileMode::Output);
  if (earlier && S_ISREG(earlier->st_mode)) ::fchmod(fd, earlier->st_mode & 07777);
  placing_ = Placing::Beside;
  fd_ = fd;
  target_ = target;
  temporary_ = temporary;
  return 0;
}

// An earlier file is opened now, so that one that cannot be written fails at the open; a new one
// is made only at the close, so that nothing is left of it before.
int OutputFile::openInPlace(const std::string& target, bool exists) {
  if (exists) {
    fd_ = OpenRegularFile(target, O_WRONLY);
    if (fd_ < 0) return OpenError(errno, target, FileMode::Output);
  }
  placing_ = Placing::InPlace;
  target_ = target;
  return 0;
}

int OutputFile::openAppend(std::string_view name) {
  fd_ = OpenRegularFile(std::string(name), O_WRONLY | O_CREAT | O_APPEND);
  if (fd_ < 0) return OpenError(errno, name, FileMode::Append);
  placing_ = Placing::Appended;
  target_ = name;
  return 0;
}

int OutputFile::write(std::string_view text) {
  if (placing_ == Placing::Appended) return WriteAll(fd_, text) ? 0 : TransferError(errno);
  pending_ += text;
  return placing_ == Placing::Beside && pending_.size() >= WriteOutBytes ? writeOut() : 0;
}

int OutputFile::flush() { return placing_ == Placing::Beside ? writeOut() : 0; }

int OutputFile::writeOut() {
  if (!WriteAll(fd_, pending_)) return TransferError(errno);
  pending_.clear();
  return 0;
}

int OutputFile::close() {
  int failure = 0;
  switch (placing_) {
    case Placing::Closed: return 0;
    case Placing::Beside: failure = closeBeside(); break;
    case Placing::InPlace: failure = closeInPlace(); break;
    case Placing::Appended:
      if (::close(fd_) != 0) failure = TransferError(errno);
      fd_ = -1;
      break;
  }
  discard();
  return failure;
}

int OutputFile::closeBeside() {
  int failure = writeOut();
  if (failure == 0 && ::fsync(fd_) != 0) failure = TransferError(errno);
  if (::close(fd_) != 0 && failure == 0) failure = TransferError(errno);
  fd_ = -1;
  if (failure == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0)
    failure = OpenError(errno, target_, FileMode::Output);
  if (failure == 0) {  // it is the file now; the discard that follows leaves it
    Forget(temporary_);
    temporary_.clear();
  }
  return failure;
}

int OutputFile::closeInPlace() {
  int failure = rewriteInPlace();
  if (fd_ < 0) return failure;
  if (failure == 0 && ::fsync(fd_) != 0) failure = TransferError(errno);
  if (::close(fd_) != 0 && failure == 0) failure = TransferError(errno);
  fd_ = -1;
  return failure;
}

// From the new file's making, or the earlier file's first changed byte, to its new length, under
// the lock of the forced end's sweep.
int OutputFile::rewriteInPlace() {
  UnfinishedTemporaries& unfinished = Unfinished();
  const std::lock_guard lock(unfinished.mutex);
  if (fd_ < 0) fd_ = OpenRegularFile(target_, O_WRONLY | O_CREAT);
  if (fd_ < 0) return OpenError(errno, target_, FileMode::Output);
  if (!ReserveRoom(fd_, pending_.size()) || !WriteAll(fd_, pending_) ||
      ::ftruncate(fd_, static_cast<off_t>(pending_.size())) != 0)
    return TransferError(errno);
  return 0;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    Forget(temporary_);
  }
  fd_ = -1;
  placing_ = Placing::Closed;
  target_.clear();
  temporary_.clear();
  pending_.clear();
}

// The lock stays taken: the process ends next, and no temporary may be made nor file rewritten in
// place in the meantime. A file system so stuck that it holds the lock for SweepWait gets no sweep.
void RemoveUnfinishedTemporaries() {
  UnfinishedTemporaries& unfinished = Unfinished();
  if (!unfinished.mutex.try_lock_for(SweepWait)) return;
  for (const std::string& temporary : unfinished.names) ::unlink(temporary.c_str());
}

}  // namespace console
