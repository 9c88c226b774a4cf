// A folder made append-only (chattr +a) or immutable (+i) while the object lives, for tests of
// folders that keep every file made in them or refuse new ones. Setting these flags takes root
// (the capability to change them) and a file system that has them: applied() tells.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

class FolderAttribute {
 public:
  FolderAttribute(const std::string& folder, int flag) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &before_) != 0) return;
    int flags = before_ | flag;
    applied_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }
  // Lifted before the folder goes, so that it can be removed.
  ~FolderAttribute() {
    if (applied_) ::ioctl(fd_, FS_IOC_SETFLAGS, &before_);
    if (fd_ >= 0) ::close(fd_);
  }
  FolderAttribute(const FolderAttribute&) = delete;
  FolderAttribute& operator=(const FolderAttribute&) = delete;

  bool applied() const { return applied_; }

 private:
  int fd_;
  int before_ = 0;
  bool applied_ = false;
};
