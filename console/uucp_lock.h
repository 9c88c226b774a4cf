// The lock files by which serial programs (minicom, cu and the like) tell each other that a
// device is taken: LCK..<device name> in a lock directory, holding the holder's process id.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace console {

// Where the lock files are looked for, and the first of them that takes one is where this
// program writes its own: /var/lock, which is often /run/lock under another name.
std::vector<std::string> UucpLockDirectories();

// This process's lock on one device at a time. The device is named by its real path, so that
// /dev/serial/by-id/... and the device it leads to share one lock.
class UucpLock {
 public:
  explicit UucpLock(std::vector<std::string> directories) : directories_(std::move(directories)) {}
  ~UucpLock() { release(); }
  UucpLock(const UucpLock&) = delete;
  UucpLock& operator=(const UucpLock&) = delete;

  // Takes the device for this process: false when a running process other than this one holds
  // its lock. A lock whose process has ended is removed; one that names no process is left
  // alone and holds nothing. A directory that will not take a lock file (an ordinary user's
  // /var/lock on many systems) leaves the device unlocked but never keeps it from being used.
  bool take(const std::string& devicePath);
  // Removes the lock file that take wrote, if it is still this process's.
  void release();

 private:
  std::vector<std::string> directories_;
  std::string taken_;
};

}  // namespace console
