// Platform error numbers and texts, and the ways a run can end early.
// The error report itself (the message box) is the Console's; this is only the vocabulary.
#pragma once

#include <string_view>

namespace console {

// The platform errors the program's operations can raise.
namespace error {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIoError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace error

// "Illegal function call" and so on; "Unprintable error" for a number without a text.
std::string_view ErrorText(int number);

// Thrown through the program thread when the run ends (program end, No in the error
// report, window closed, key script run out). Caught only at the program thread's root.
struct ProgramEnd {
  int exitCode;
};

}  // namespace console
