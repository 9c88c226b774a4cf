// Files opened by number: the reading rules of items, lines and bytes, and text output.
// Every operation answers with 0 or the platform error number; the Console reports it.
//
// An output file is written to a temporary file beside it and put in its place by rename only
// at its close, complete and flushed to the disk. A failed write or close removes the temporary
// file, and so does an output file never closed (the run ended first): the earlier file stays
// as it was. No open waits: a pipe or device named as a file is refused, or, for output,
// replaced like any other file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

class NumberedFiles {
 public:
  static constexpr int FirstNumber = 1;
  static constexpr int LastNumber = 255;
  static constexpr int EndOfFileByte = 26;

  NumberedFiles() = default;
  NumberedFiles(const NumberedFiles&) = delete;
  NumberedFiles& operator=(const NumberedFiles&) = delete;
  ~NumberedFiles() { discardAll(); }

  // Input and Binary read an existing regular file (Binary byte by byte); Output creates it or
  // replaces it at the close; Append creates it or writes after its end.
  int open(int number, std::string_view name, FileMode mode);
  bool isOpen(int number) const { return files_.count(number) != 0; }
  // An output file takes its place here; its failure to do so is the answer.
  int close(int number);
  // Closes every number; the answer is the first failure of an output file to take its place.
  int closeAll();
  // For a run that ends before its files are closed: output files are discarded.
  void discardAll();

  // Input: nothing left before the end or a byte 26. Binary: a byte read has come up short.
  int atEnd(int number, bool& ended);
  // An item: after leading spaces and tabs, up to a comma or line end, trailing spaces and tabs
  // dropped; a quoted item runs to the closing quote and may hold commas. The comma or line
  // end after the item is consumed with it.
  int inputItem(int number, std::string& item);
  // A line: ended by CR, LF, CR LF or LF CR, which are not part of it. A line longer than
  // `longest` comes back cut to `longest` + 1 characters, the rest of it left unread.
  int inputLine(int number, std::string& line, size_t longest = std::string::npos);
  // Input: the line (from 1) of the byte 26 at which the file stopped, when text (anything but
  // line ends, spaces, tabs and further bytes 26) follows it; else 0.
  int endMarkLine(int number, int64_t& line);
  // One byte; at the end nothing, and the file is marked ended.
  int readByte(int number, std::optional<uint8_t>& byte);
  // A failed write discards the output file and closes its number.
  int write(int number, std::string_view text);

 private:
  struct File {
    std::FILE* stream = nullptr;
    FileMode mode = FileMode::Input;
    bool ended = false;     // Binary: a read came up short
    std::string target;     // Output: the file that the temporary one replaces at the close
    std::string temporary;  // Output: where the text goes until then
    int64_t lineEnds = 0;   // Input: the line ends read so far
  };

  int openReplacement(int number, std::string_view name);
  int createTemporaryBeside(const std::string& target, std::string& temporary);
  static int commit(File& file);
  static void discard(File& file);
  int find(int number, FileMode wanted, File*& file);
  static int next(File& file);  // the next byte of a text file, or EOF (also at a byte 26)
  static int peek(File& file);
  static void skipLineEnd(File& file, int first);  // the rest of a line end, counted
  static bool textFollows(File& file);              // after the byte 26 standing next

  std::map<int, File> files_;
  unsigned temporaries_ = 0;  // tells this run's temporary files apart
};

}  // namespace console
