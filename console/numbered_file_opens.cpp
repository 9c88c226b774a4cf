// Opening and closing numbered files: no open waits, and an output file replaces the earlier one
// only when it is complete, through a temporary file beside it renamed at the close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/numbered_files.h"
#include "console/platform_errors.h"

namespace console {
namespace {

// Opened non-blocking, so that a pipe without a writer (or reader) cannot hold the open; only a
// regular file is kept, and it is read and written blocking as usual.
int OpenRegular(const std::string& path, FileMode mode, std::FILE*& stream) {
  const bool append = mode == FileMode::Append;
  const int flags = append ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return OpenError(errno, path, mode);
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return S_ISDIR(info.st_mode) ? error::PathFileAccessError : error::DeviceUnavailable;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  stream = ::fdopen(fd, append ? "ab" : "rb");
  if (!stream) {
    ::close(fd);
    return error::TooManyFiles;
  }
  return 0;
}

std::string DirectoryPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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

}  // namespace

int NumberedFiles::open(int number, std::string_view name, FileMode mode) {
  if (number < FirstNumber || number > LastNumber) return error::BadFileNameOrNumber;
  if (isOpen(number)) return error::FileAlreadyOpen;
  if (name.empty() || name.find('\0') != std::string_view::npos) return error::BadFileName;
  if (mode == FileMode::Output) return openReplacement(number, name);
  std::FILE* stream = nullptr;
  if (const int failure = OpenRegular(std::string(name), mode, stream)) return failure;
  files_[number] = File{stream, mode, false, {}, {}};
  return 0;
}

// The checks an open of the file itself would make are made here, so that a name that cannot be
// written fails at the open as before: a folder, a write-protected or immutable file, a bad path.
int NumberedFiles::openReplacement(int number, std::string_view name) {
  const std::string target = LinkTarget(std::string(name));
  struct stat earlier{};
  const bool exists = ::stat(target.c_str(), &earlier) == 0;
  if (!exists && errno != ENOENT) return OpenError(errno, name, FileMode::Output);
  if (exists && S_ISDIR(earlier.st_mode)) return error::PathFileAccessError;
  if (exists && ::access(target.c_str(), W_OK) != 0) return OpenError(errno, name, FileMode::Output);

  std::string temporary;
  const int fd = createTemporaryBeside(target, temporary);
  if (fd < 0) return OpenError(errno, name, FileMode::Output);
  if (exists && S_ISREG(earlier.st_mode)) ::fchmod(fd, earlier.st_mode & 07777);
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return error::TooManyFiles;
  }
  files_[number] = File{stream, FileMode::Output, false, target, temporary};
  return 0;
}

// A new file in the folder of `target`, under a name no other file has; -1 (errno set) when none
// can be made there.
int NumberedFiles::createTemporaryBeside(const std::string& target, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = DirectoryPrefix(target) + ".morvane-" + std::to_string(::getpid()) + "-" +
                std::to_string(++temporaries_) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int NumberedFiles::commit(File& file) {
  int failure = 0;
  if (std::fflush(file.stream) != 0 || ::fsync(::fileno(file.stream)) != 0) failure = TransferError(errno);
  if (std::fclose(file.stream) != 0 && failure == 0) failure = TransferError(errno);
  if (failure == 0 && ::rename(file.temporary.c_str(), file.target.c_str()) != 0)
    failure = OpenError(errno, file.target, FileMode::Output);
  if (failure != 0) ::unlink(file.temporary.c_str());
  return failure;
}

void NumberedFiles::discard(File& file) {
  std::fclose(file.stream);
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
}

int NumberedFiles::close(int number) {
  const auto it = files_.find(number);
  if (it == files_.end()) return 0;
  File file = it->second;
  files_.erase(it);
  if (file.temporary.empty()) {
    std::fclose(file.stream);  // appended text went out at each write
    return 0;
  }
  return commit(file);
}

int NumberedFiles::closeAll() {
  int first = 0;
  while (!files_.empty()) {
    const int failure = close(files_.begin()->first);
    if (first == 0) first = failure;
  }
  return first;
}

void NumberedFiles::discardAll() {
  for (auto& [number, file] : files_) discard(file);
  files_.clear();
}

}  // namespace console
