// Key names of the key scripts, mapped to the key texts the program receives.
// A single character names itself; F1 to F10 are the function keys.
#include "console/keys.h"

#include <array>
#include <utility>

namespace console {

std::optional<std::string> KeyByName(std::string_view name) {
  if (name.size() == 1) return std::string(name);
  static const std::array<std::pair<std::string_view, std::string>, 15> named = {{
      {"ENTER", std::string(1, EnterKey)},   {"ESC", std::string(1, EscapeKey)},
      {"BS", std::string(1, BackspaceKey)},  {"TAB", std::string(1, TabKey)},
      {"SPACE", " "},                        {"PGUP", ExtendedKey(scan::PageUp)},
      {"PGDN", ExtendedKey(scan::PageDown)}, {"UP", ExtendedKey(scan::Up)},
      {"DOWN", ExtendedKey(scan::Down)},     {"LEFT", ExtendedKey(scan::Left)},
      {"RIGHT", ExtendedKey(scan::Right)},   {"HOME", ExtendedKey(scan::Home)},
      {"END", ExtendedKey(scan::End)},       {"INS", ExtendedKey(scan::Insert)},
      {"DEL", ExtendedKey(scan::Delete)},
  }};
  for (const auto& [keyName, key] : named)
    if (name == keyName) return key;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const std::string_view digits = name.substr(1);
    int number = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    if (digits[0] != '0' && number >= 1 && number <= 10)
      return ExtendedKey(static_cast<uint8_t>(scan::F1 + number - 1));
  }
  return std::nullopt;
}

}  // namespace console
