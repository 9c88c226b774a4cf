// Parsing key script lines into typed lines, keys, box answers and the window's closing.
// Reading a key file drops the CR of a CR LF line end, so files from either system work.
#include "console/key_script.h"

#include "console/keys.h"

namespace console {

std::vector<ScriptEntry> ParseKeyScript(const std::vector<std::string>& lines, std::string& problem) {
  std::vector<ScriptEntry> entries;
  problem.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool braced = line.size() >= 3 && line.front() == '{' && line.back() == '}';
    if (!braced) {
      entries.push_back({ScriptEntry::Kind::Typed, line});
      continue;
    }
    const std::string name = line.substr(1, line.size() - 2);
    if (name == "YES") {
      entries.push_back({ScriptEntry::Kind::Yes, {}});
    } else if (name == "NO") {
      entries.push_back({ScriptEntry::Kind::No, {}});
    } else if (name == "CLOSE") {
      entries.push_back({ScriptEntry::Kind::Close, {}});
    } else if (std::optional<std::string> key = KeyByName(name)) {
      entries.push_back({ScriptEntry::Kind::Key, *key});
    } else {
      problem = "line " + std::to_string(i + 1) + ": no key is named " + line;
      return {};
    }
  }
  return entries;
}

std::vector<std::string> ReadScriptLines(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace console
