// Tests of the error texts: every platform error number the program knows has its text,
// and any other number is "Unprintable error".
#include "console/errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorText, KnownNumbersHaveTheirTextsAndOthersAreUnprintable) {
  const std::pair<int, std::string_view> cases[] = {
      {5, "Illegal function call"}, {6, "Overflow"},          {9, "Subscript out of range"},
      {52, "Bad file name or number"}, {53, "File not found"}, {54, "Bad file mode"},
      {55, "File already open"},    {57, "Device I/O error"},  {61, "Disk full"},
      {67, "Too many files"},    {62, "Input past end of file"}, {64, "Bad file name"},
      {68, "Device unavailable"},   {70, "Permission denied"}, {75, "Path/File access error"},
      {76, "Path not found"},       {0, "Unprintable error"},  {99, "Unprintable error"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(console::ErrorText(number), text) << number;
}

}  // namespace
