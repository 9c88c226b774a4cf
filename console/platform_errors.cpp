// Mapping errno to the platform error numbers the program knows.
// A missing file to read, in a directory that exists, is "File not found"; else "Path not found".
#include "console/platform_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace console {
namespace {

bool DirectoryOfExists(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return true;
  const std::string directory = slash == 0 ? "/" : std::string(name.substr(0, slash));
  struct stat info{};
  return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int OpenError(int errnoValue, std::string_view name, FileMode mode) {
  switch (errnoValue) {
    case ENOENT:
      if ((mode == FileMode::Input || mode == FileMode::Binary) && DirectoryOfExists(name))
        return error::FileNotFound;
      return error::PathNotFound;
    case ENOTDIR:
      return error::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return error::PermissionDenied;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return error::BadFileName;
    case EMFILE:
    case ENFILE:
      return error::TooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return error::DiskFull;
    case EBUSY:
    case ENXIO:
    case ENODEV:
      return error::DeviceUnavailable;
    default:  // EISDIR, ELOOP and the rest: the path names no file this program can use
      return error::PathFileAccessError;
  }
}

int TransferError(int errnoValue) {
  return (errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG) ? error::DiskFull
                                                                                 : error::DeviceIoError;
}

}  // namespace console
