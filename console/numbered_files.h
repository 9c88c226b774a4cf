// Files opened by number: the reading rules of items, lines and bytes, and text output.
// Every operation answers with 0 or the platform error number; the Console reports it.
#pragma once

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
  ~NumberedFiles() { closeAll(); }

  // Input and Binary read an existing file (Binary byte by byte); Output creates or empties it;
  // Append creates it or writes after its end.
  int open(int number, std::string_view name, FileMode mode);
  bool isOpen(int number) const { return files_.count(number) != 0; }
  void close(int number);
  void closeAll();

  // Input: nothing left before the end or a byte 26. Binary: a byte read has come up short.
  int atEnd(int number, bool& ended);
  // An item: after leading spaces and tabs, up to a comma or line end, trailing spaces and tabs
  // dropped; a quoted item runs to the closing quote and may hold commas. The comma or line
  // end after the item is consumed with it.
  int inputItem(int number, std::string& item);
  // A line: ended by CR, LF, CR LF or LF CR, which are not part of it.
  int inputLine(int number, std::string& line);
  // One byte; at the end nothing, and the file is marked ended.
  int readByte(int number, std::optional<uint8_t>& byte);
  int write(int number, std::string_view text);

 private:
  struct File {
    std::FILE* stream = nullptr;
    FileMode mode = FileMode::Input;
    bool ended = false;  // Binary: a read came up short
  };

  int find(int number, FileMode wanted, File*& file);
  static int next(File& file);  // the next byte of a text file, or EOF (also at a byte 26)
  static int peek(File& file);
  static void skipLineEnd(File& file, int first);

  std::map<int, File> files_;
};

}  // namespace console
