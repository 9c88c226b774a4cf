// Reading and writing numbered files: the item, line and byte reading rules, and text output.
// Every failure comes back as a platform error number; nothing here throws.
#include "console/numbered_files.h"

#include <cerrno>
#include <string>

#include "console/platform_errors.h"

namespace console {
namespace {

bool IsSpaceOrTab(int c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }

void DropTrailingSpaces(std::string& text) {
  while (!text.empty() && IsSpaceOrTab(text.back())) text.pop_back();
}

}  // namespace

// Asking for Output accepts a file opened for Output or Append; every other mode must match
// exactly.
int NumberedFiles::find(int number, FileMode wanted, File*& file) {
  const auto it = files_.find(number);
  if (it == files_.end()) return error::BadFileNameOrNumber;
  const FileMode mode = it->second.mode;
  const bool writing = mode == FileMode::Output || mode == FileMode::Append;
  const bool fits = wanted == FileMode::Output ? writing : mode == wanted;
  if (!fits) return error::BadFileMode;
  file = &it->second;
  return 0;
}

int NumberedFiles::next(File& file) {
  const int c = std::getc(file.stream);
  if (c == EndOfFileByte) {
    // Every later next or peek sees the byte 26 again, so reading stays at that point.
    std::ungetc(c, file.stream);  // the byte 26 stays: the file ends there for good
    return EOF;
  }
  return c;
}

// The byte 26 is reported as EOF here but left in the stream, like any other byte.
int NumberedFiles::peek(File& file) {
  const int c = std::getc(file.stream);
  if (c != EOF) std::ungetc(c, file.stream);
  return c == EndOfFileByte ? EOF : c;
}

// A CR then LF, or LF then CR, is one line end; "a\r\r" counts two.
void NumberedFiles::skipLineEnd(File& file, int first) {
  const int pair = first == '\r' ? '\n' : '\r';
  if (peek(file) == pair) next(file);
  ++file.lineEnds;
}

// Only a byte 26 standing next is looked past; raw getc reads beyond it, and the position is
// restored either way.
bool NumberedFiles::textFollows(File& file) {
  const long at = std::ftell(file.stream);
  if (at < 0) return false;
  int c = std::getc(file.stream);
  if (c != EndOfFileByte) {
    std::fseek(file.stream, at, SEEK_SET);
    return false;
  }
  while (c == EndOfFileByte || IsLineEnd(c) || IsSpaceOrTab(c)) c = std::getc(file.stream);
  std::fseek(file.stream, at, SEEK_SET);
  return c != EOF;
}

int NumberedFiles::atEnd(int number, bool& ended) {
  const auto it = files_.find(number);
  if (it == files_.end()) return error::BadFileNameOrNumber;
  File& file = it->second;
  switch (file.mode) {
    // Input ends at the true end or at a byte 26; Binary ends only once readByte has come up
    // short.
    case FileMode::Input: ended = peek(file) == EOF; return 0;
    case FileMode::Binary: ended = file.ended; return 0;
    default: return error::BadFileMode;
  }
}

int NumberedFiles::inputItem(int number, std::string& item) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Input, file)) return failure;
  // Reading with nothing left is an error, not an empty item.
  if (peek(*file) == EOF) return error::InputPastEndOfFile;
  item.clear();
  int c = next(*file);
  while (IsSpaceOrTab(c)) c = next(*file);
  if (c == '"') {
    // A quote that never closes takes the rest of the file, up to its end or a byte 26.
    for (c = next(*file); c != '"' && c != EOF; c = next(*file)) item += static_cast<char>(c);
    // Whatever stands between the closing quote and the comma or line end is not part of it.
    c = next(*file);
    while (c != ',' && !IsLineEnd(c) && c != EOF) c = next(*file);
  } else {
    for (; c != ',' && !IsLineEnd(c) && c != EOF; c = next(*file)) item += static_cast<char>(c);
    DropTrailingSpaces(item);
  }
  // A comma was already consumed by the loop; only a line end needs its pair taken and counted.
  if (IsLineEnd(c)) skipLineEnd(*file, c);
  return 0;
}

int NumberedFiles::inputLine(int number, std::string& line, size_t longest) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Input, file)) return failure;
  if (peek(*file) == EOF) return error::InputPastEndOfFile;
  line.clear();
  int c = next(*file);
  for (; !IsLineEnd(c) && c != EOF; c = next(*file)) {
    line += static_cast<char>(c);
    // The return follows the character that passes `longest`: with longest 3 and "abcdef", "abcd"
    // comes back and "ef" stays unread.
    if (line.size() > longest) return 0;
  }
  if (IsLineEnd(c)) skipLineEnd(*file, c);
  return 0;
}

int NumberedFiles::endMarkLine(int number, int64_t& line) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Input, file)) return failure;
  // lineEnds counts the line ends before the stop, so a byte 26 on the first line gives 1.
  line = textFollows(*file) ? file->lineEnds + 1 : 0;
  return 0;
}

int NumberedFiles::readByte(int number, std::optional<uint8_t>& byte) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Binary, file)) return failure;
  const int c = std::getc(file->stream);
  if (c == EOF) {
    // Binary reads through getc directly, so a byte 26 is ordinary data; ferror tells a failed
    // read from the end.
    if (std::ferror(file->stream)) return TransferError(errno);
    file->ended = true;
    byte.reset();
    return 0;
  }
  byte = static_cast<uint8_t>(c);
  return 0;
}

int NumberedFiles::write(int number, std::string_view text) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Output, file)) return failure;
  // The failure passes through discardOnFailure, so the number is closed before the error is
  // returned.
  return discardOnFailure(number, file->output.write(text));
}

int NumberedFiles::flush(int number) {
  File* file = nullptr;
  if (const int failure = find(number, FileMode::Output, file)) return failure;
  return discardOnFailure(number, file->output.flush());
}

// A failed write-out closes the number, and the output file goes with it, discarded.
int NumberedFiles::discardOnFailure(int number, int failure) {
  if (failure != 0) files_.erase(number);
  return failure;
}

}  // namespace console
