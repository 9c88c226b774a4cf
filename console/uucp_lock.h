// The lock files by which serial programs (minicom, cu and the like) tell each other that a
// device is taken: LCK..<device name> in a lock directory, holding the holder's process id.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace console {

// Where the lock files are looked for, and the first of them that takes one is where this
// program writes its own: /var/lock, which is often /run/lock under another name.
std::vector<std::string> UucpLockDirectories();

// Whether process `pid` runs, be it of this user or of another.
bool ProcessRuns(pid_t pid);

// For a process about to end at once (on any thread), with a serial port perhaps still open:
// removes the lock files it holds, as their release would, and lets no new one be made from then
// on.
void RemoveOwnLockFiles();

// This process's lock on one device at a time. The device is named by its real path, so that
// /dev/serial/by-id/... and the device it leads to share one lock.
class UucpLock {
 public:
  // `processRuns` tells a lock of a running process from one whose process has ended.
  explicit UucpLock(std::vector<std::string> directories, std::function<bool(pid_t)> processRuns = ProcessRuns)
      : directories_(std::move(directories)), processRuns_(std::move(processRuns)) {}
  ~UucpLock() { release(); }
  UucpLock(const UucpLock&) = delete;
  UucpLock& operator=(const UucpLock&) = delete;

  // Why take() leaves a device to another program.
  struct Refusal {
    std::string lockFile;  // the lock file that keeps the device
    bool unreadable;       // this process may not read it, so it may name a running process
  };
  // Takes the device for this process, or says why not: a running process other than this one
  // holds its lock, or a lock file is there that this process may not read. A lock whose process
  // has ended is removed; one that names no process is left alone and holds nothing. A directory
  // that will not take a lock file (an ordinary user's /var/lock on many systems) leaves the
  // device unlocked but never keeps it from being used.
  std::optional<Refusal> take(const std::string& devicePath);
  // Removes the lock file that take wrote, if it is still this process's.
  void release();

 private:
  std::vector<std::string> directories_;
  std::function<bool(pid_t)> processRuns_;
  std::string taken_;
};

}  // namespace console
