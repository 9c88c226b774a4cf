// Key scripts: the lines of a key file (or of a test) that stand for what a user types.
// Shared by the headless runner, the headless presentation and the tests.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// One line of a key script. A plain line is typed as its characters followed by Enter; a line
// that is exactly {NAME} is one key (see KeyByName); {YES} and {NO} answer the next message box;
// {CLOSE} closes the window.
struct ScriptEntry {
  enum class Kind { Typed, Key, Yes, No, Close };
  Kind kind = Kind::Typed;
  std::string keys;  // Typed: the characters; Key: the key text
};

// Parses script lines; a line `{...}` naming no key gives an error text in `problem`.
std::vector<ScriptEntry> ParseKeyScript(const std::vector<std::string>& lines, std::string& problem);
// The lines of a key file (a CR before each line end is dropped).
std::vector<std::string> ReadScriptLines(std::istream& in);

}  // namespace console
