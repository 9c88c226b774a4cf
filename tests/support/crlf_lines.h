// The lines of a file the program wrote, split at CR LF, for tests that read its files back
// line by line; a last line without its CR LF is a failure of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}
