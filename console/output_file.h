// One output file by number: its text held and written out in large pieces, and put in the place
// of the earlier file only whole, at its close.
//
// How it takes its place is chosen at the open:
// - beside (the usual way): written to a hidden temporary file in the same folder
//   (.morvane-<pid>-<n>.tmp), flushed to the disk and renamed over the earlier file at the close;
// - in place: where no temporary file can be made beside an earlier file (a shared folder the
//   user may not write to), where the folder would keep a temporary file it can neither rename nor
//   remove (an append-only folder), or where it would refuse the rename (someone else's file in a
//   folder with the sticky bit), the text is held until the close and then written over the
//   earlier file, as an open for output always did; room for it is taken first, so a full disk
//   leaves the earlier file whole;
// - appended: written after the file's end at each write.
// A failure or a discard leaves no temporary file, and the earlier file as it was.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace console {

class OutputFile {
 public:
  // Beside the file, text is written out once this much of it waits (and at a flush or the close).
  static constexpr std::size_t WriteOutBytes = 64 * 1024;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { discard(); }

  // Each answers 0 or the platform error number. The opens make the checks an open of the file
  // itself would make, so that a name that cannot be written fails there: a folder, a
  // write-protected file, a bad path. `temporaries` tells this run's temporary files apart.
  int openReplacement(std::string_view name, unsigned& temporaries);
  int openAppend(std::string_view name);

  int write(std::string_view text);
  // Writes out the text held so far, so that a failure shows now; in place it stays held, since
  // the earlier file is not touched before the close.
  int flush();
  // The file takes its place; a failure discards it.
  int close();
  // The text is dropped, the temporary file removed, the earlier file left as it was.
  void discard();

 private:
  enum class Placing { Closed, Beside, InPlace, Appended };

  int openBeside(const std::string& target, const struct stat* earlier, unsigned& temporaries);
  int openInPlace(const std::string& target, bool exists);
  int writeOut();
  int closeBeside();
  int closeInPlace();
  int rewriteInPlace();

  Placing placing_ = Placing::Closed;
  int fd_ = -1;            // in place: -1 until the close when there is no earlier file
  std::string target_;     // the file this one replaces or is appended to
  std::string temporary_;  // beside: where the text goes until the close
  std::string pending_;    // text not written out yet
};

// For a process about to end at once (on any thread), with output files of the run perhaps still
// open or stuck in a write: removes every temporary file not yet in its place, so that only the
// earlier files stay, and lets no new one be made from then on. An earlier file being rewritten
// in place is let finish first (for at most 5 s), and no other is begun from then on.
void RemoveUnfinishedTemporaries();

}  // namespace console
