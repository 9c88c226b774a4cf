// The keys the console hands the program: one character, or a zero character and a scan code.
// Both presentations name and encode keys through this one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// Scan codes of the cursor and function keys (the second character of an extended key).
namespace scan {
inline constexpr uint8_t F1 = 59;  // F1..F10 are 59..68
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PageUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PageDown = 81;
inline constexpr uint8_t Insert = 82;
inline constexpr uint8_t Delete = 83;
}  // namespace scan

// The key text of an extended key: a zero character followed by the scan code.
inline std::string ExtendedKey(uint8_t scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

inline constexpr char EnterKey = '\r';
inline constexpr char EscapeKey = '\x1b';
inline constexpr char BackspaceKey = '\b';
inline constexpr char TabKey = '\t';

// The key a name stands for: a single character is that key; otherwise one of ENTER ESC BS TAB
// SPACE PGUP PGDN UP DOWN LEFT RIGHT HOME END INS DEL F1..F10. Empty for an unknown name.
std::optional<std::string> KeyByName(std::string_view name);

}  // namespace console
