// The Console's numbered files: opens (reported and guarded), reads, writes, closes.
// A file number taken by the serial port is refused here; the rest goes to the numbered files.
#include <sys/stat.h>

#include <optional>
#include <string>

#include "console/console_state.h"

namespace console {
namespace {

// writeLine appends this to every line it writes, so each line ends with a carriage return and a
// line feed.
constexpr const char* LineEnd = "\r\n";

// The type bits of what `name` names; empty when nothing can be looked up by that name.
std::optional<mode_t> FileType(std::string_view name) {
  struct stat info{};
  // An empty name, or one holding a NUL, is refused before the lookup, because the C string passed
  // to stat would stop at the first NUL and name some other file.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (::stat(std::string(name).c_str(), &info) != 0) return std::nullopt;
  // Only the S_IFMT type bits are kept, for the callers' S_ISREG and S_ISDIR tests.
  return info.st_mode & S_IFMT;
}

}  // namespace

// The order matters: the checkpoint first, then the serial port's number is refused, then a write
// open in a failed step gets that step's error. Only then do the data files see the open. A read
// open still goes through in a failed step. Number 0 never matches the port, since 0 means the
// port is closed.
int Console::tryOpen(int number, std::string_view name, FileMode mode) {
  state_->checkpoint();
  if (number != 0 && number == state_->serialNumber) return error::FileAlreadyOpen;
  const bool writing = mode == FileMode::Output || mode == FileMode::Append;
  if (writing && state_->stepFailure != 0) return state_->stepFailure;
  return state_->files.open(number, name, mode);
}

void Console::open(int number, std::string_view name, FileMode mode, std::source_location where) {
  if (const int failure = tryOpen(number, name, mode)) raise(failure, where);
}

void Console::close(int number, std::source_location where) {
  state_->checkpoint();
  // A number held by the serial port closes the port and never reaches the data files.
  if (number != 0 && number == state_->serialNumber) {
    state_->closeSerialPort();
    return;
  }
  if (const int failure = state_->files.close(number)) raise(failure, where);
}

void Console::closeAll(std::source_location where) {
  state_->checkpoint();
  // The port is closed before the data files, and a failure from the files is reported once, for
  // all of them.
  state_->closeSerialPort();
  if (const int failure = state_->files.closeAll()) raise(failure, where);
}

bool Console::fileExists(std::string_view name) {
  state_->checkpoint();
  const std::optional<mode_t> type = FileType(name);
  // stat follows symbolic links, so a link to a regular file counts as one.
  return type && S_ISREG(*type);
}

bool Console::pipeOrDeviceExists(std::string_view name) {
  state_->checkpoint();
  const std::optional<mode_t> type = FileType(name);
  // Anything that is neither a regular file nor a directory counts here: a pipe, a socket or a
  // device.
  return type && !S_ISREG(*type) && !S_ISDIR(*type);
}

// After a reported failure the file counts as ended, so a reading loop stops.
bool Console::atEnd(int number, std::source_location where) {
  state_->checkpoint();
  // A failed step answers true without asking the files, so a reading loop stops before it meets a
  // second failure.
  if (state_->stepFailure != 0) return true;
  bool ended = true;
  if (const int failure = state_->files.atEnd(number, ended)) {
    raise(failure, where);
    return true;
  }
  return ended;
}

std::string Console::inputItem(int number, std::source_location where) {
  state_->checkpoint();
  std::string item;
  if (const int failure = state_->files.inputItem(number, item)) {
    raise(failure, where);
    // After Yes in the report, the caller gets an empty item and carries on.
    return {};
  }
  return item;
}

std::string Console::inputLine(int number, std::source_location where) {
  // A bound of npos means no line is ever cut.
  return inputLine(number, std::string::npos, where);
}

std::string Console::inputLine(int number, size_t longest, std::source_location where) {
  state_->checkpoint();
  std::string line;
  if (const int failure = state_->files.inputLine(number, line, longest)) {
    raise(failure, where);
    return {};
  }
  return line;
}

int64_t Console::endMarkLine(int number, std::source_location where) {
  state_->checkpoint();
  int64_t line = 0;
  if (const int failure = state_->files.endMarkLine(number, line)) {
    raise(failure, where);
    // On a failure the answer is 0, the same as for a file that ended at its last byte.
    return 0;
  }
  return line;
}

std::optional<uint8_t> Console::readByte(int number, std::source_location where) {
  state_->checkpoint();
  std::optional<uint8_t> byte;
  if (const int failure = state_->files.readByte(number, byte)) {
    raise(failure, where);
    // On a failure the caller sees no byte, the same as at the end of the file.
    return std::nullopt;
  }
  return byte;
}

void Console::writeText(int number, std::string_view text, std::source_location where) {
  state_->checkpoint();
  // The text may only be held here, so a failure to write it can surface later, at flush or close.
  if (const int failure = state_->files.write(number, text)) raise(failure, where);
}

void Console::flush(int number, std::source_location where) {
  state_->checkpoint();
  if (const int failure = state_->files.flush(number)) raise(failure, where);
}

void Console::writeLine(int number, std::string_view text, std::source_location where) {
  // The text and its line end go out in one write: "AB" becomes the four bytes A, B, CR, LF.
  writeText(number, std::string(text) + LineEnd, where);
}

}  // namespace console
