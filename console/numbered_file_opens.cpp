// Opening and closing numbered files: no open waits, and an output file replaces the earlier one
// only when it is complete (console/output_file.h).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/numbered_files.h"
#include "console/platform_errors.h"
#include "console/regular_file.h"

namespace console {

int NumberedFiles::open(int number, std::string_view name, FileMode mode) {
  if (number < FirstNumber || number > LastNumber) return error::BadFileNameOrNumber;
  if (isOpen(number)) return error::FileAlreadyOpen;
  if (name.empty() || name.find('\0') != std::string_view::npos) return error::BadFileName;
  File& file = files_.try_emplace(number, mode).first->second;
  int failure = 0;
  if (mode == FileMode::Output) {
    failure = file.output.openReplacement(name, temporaries_);
  } else if (mode == FileMode::Append) {
    failure = file.output.openAppend(name);
  } else if (const int fd = OpenRegularFile(std::string(name), O_RDONLY); fd < 0) {
    failure = OpenError(errno, name, mode);
  } else if (file.stream = ::fdopen(fd, "rb"); !file.stream) {
    ::close(fd);
    failure = error::TooManyFiles;
  }
  if (failure != 0) files_.erase(number);
  return failure;
}

int NumberedFiles::close(int number) {
  const auto it = files_.find(number);
  if (it == files_.end()) return 0;
  auto closing = files_.extract(it);
  return closing.mapped().output.close();  // an input file closes as it goes
}

int NumberedFiles::closeAll() {
  int first = 0;
  while (!files_.empty()) {
    const int failure = close(files_.begin()->first);
    if (first == 0) first = failure;
  }
  return first;
}

void NumberedFiles::discardAll() { files_.clear(); }

}  // namespace console
