// Texts of the platform error numbers.
// Any number not listed gives "Unprintable error".
#include "console/errors.h"

namespace console {

// The cases cover every constant in the error namespace. A new constant needs its own case here,
// or it falls to the default text. Each text is a string literal, so the returned view stays valid
// for the whole run.
std::string_view ErrorText(int number) {
  switch (number) {
    case error::IllegalFunctionCall: return "Illegal function call";
    case error::Overflow: return "Overflow";
    case error::SubscriptOutOfRange: return "Subscript out of range";
    case error::BadFileNameOrNumber: return "Bad file name or number";
    case error::FileNotFound: return "File not found";
    case error::BadFileMode: return "Bad file mode";
    case error::FileAlreadyOpen: return "File already open";
    case error::DeviceIoError: return "Device I/O error";
    case error::DiskFull: return "Disk full";
    case error::InputPastEndOfFile: return "Input past end of file";
    case error::BadFileName: return "Bad file name";
    case error::TooManyFiles: return "Too many files";
    case error::DeviceUnavailable: return "Device unavailable";
    case error::PermissionDenied: return "Permission denied";
    case error::PathFileAccessError: return "Path/File access error";
    case error::PathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

}  // namespace console
