// Files opened by number: the reading rules of items, lines and bytes, and text output.
// Every operation answers with 0 or the platform error number; the Console reports it.
//
// An output file replaces the earlier file only whole, at its close (console/output_file.h); a
// failed write or close leaves the earlier file as it was, and so does an output file never
// closed (the run ended first). No open waits: a pipe or device named as a file is refused, or,
// for output, replaced like any other file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/output_file.h"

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
  // Output text is held and written out in large pieces; a failed write (or flush) discards the
  // output file and closes its number.
  int write(int number, std::string_view text);
  // Writes out the text held for an output file, so that a failure to write it shows now.
  int flush(int number);

 private:
  // An input file reads through `stream`; an output file is `output`. Closed when it goes.
  struct File {
    explicit File(FileMode mode_) : mode(mode_) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
      if (stream) std::fclose(stream);
    }
    FileMode mode;
    std::FILE* stream = nullptr;
    bool ended = false;  // Binary: a read came up short
    OutputFile output;
    int64_t lineEnds = 0;  // Input: the line ends read so far
  };

  int find(int number, FileMode wanted, File*& file);
  int discardOnFailure(int number, int failure);  // gives `failure` back
  static int next(File& file);  // the next byte of a text file, or EOF (also at a byte 26)
  static int peek(File& file);
  static void skipLineEnd(File& file, int first);  // the rest of a line end, counted
  static bool textFollows(File& file);              // after the byte 26 standing next

  std::map<int, File> files_;
  unsigned temporaries_ = 0;  // tells this run's temporary files apart
};

}  // namespace console
