// Where printer pages go: CUPS `lp` when the machine has it, else a file in the current directory.
// A page goes to `lp` through an unlinked temporary file, so nothing is left behind.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "console/printer.h"
#include "console/regular_file.h"

extern char** environ;

namespace console {
namespace {

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  std::istringstream directories(path);
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    if (directory.empty()) continue;
    const std::string candidate = directory + "/" + program;
    struct stat info{};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// Writes the page to an unlinked temporary file and returns its descriptor, or -1.
int PageAsTemporaryFile(const PrinterPage& page) {
  char name[] = "/tmp/morvane-page-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return -1;
  ::unlink(name);
  std::string text;
  for (const std::string& line : page) text += line + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return -1;
    }
    written += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// One `lp` job for the page, the page text on its standard input; true when lp took it.
bool SendToLp(const std::string& lpPath, const PrinterPage& page) {
  const int pageFd = PageAsTemporaryFile(page);
  if (pageFd < 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pageFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* const argv[] = {const_cast<char*>("lp"), const_cast<char*>("-t"), const_cast<char*>("Document"),
                        nullptr};
  // The program keeps its closing signals blocked for its own watch of them; lp takes them as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, lpPath.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pageFd);
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// Opened as every file is, so that a pipe or a device of that name is refused rather than waited on.
int FilePrinterSink::append(const PrinterPage& page) {
  const int fd = OpenRegularFile(path_, O_WRONLY | O_CREAT | O_APPEND);
  if (fd < 0) return errno;
  std::string text;
  for (const std::string& line : page) text += line + "\r\n";
  text += Printer::FormFeed;
  text += "\r\n";
  const int failure = WriteAll(fd, text) ? 0 : errno;
  ::close(fd);
  return failure;
}

void FilePrinterSink::printPage(const PrinterPage& page) {
  const int failure = append(page);
  if (failure == 0) return;
  const char* reason = failure == ENXIO ? "it is a pipe or a device, not a regular file" : std::strerror(failure);
  std::fprintf(stderr, "morvane: a printer page could not be written to %s: %s\n", path_.c_str(), reason);
}

SystemPrinterSink::SystemPrinterSink() : lpPath_(FindOnPath("lp")) {}

void SystemPrinterSink::printPage(const PrinterPage& page) {
  if (!lpPath_.empty() && SendToLp(lpPath_, page)) return;
  fallback_.printPage(page);
}

}  // namespace console
