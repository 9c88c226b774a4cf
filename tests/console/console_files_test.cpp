// Numbered files through the Console: item, number, line and byte reading with their end rules,
// output with CR LF, guarded opens with the platform's error numbers, and the error report.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

// Reads file 1 with `read` until it is at its end.
template <typename Read>
std::vector<std::string> ReadAll(HeadlessConsole& h, const std::string& bytes, Read read) {
  // Each call writes the bytes afresh. Reading stops once atEnd reports the end, so bytes that are
  // empty or start with byte 26 give no items at all.
  ScratchDirectory::write("data.txt", bytes);
  h.con.open(1, "data.txt", FileMode::Input);
  std::vector<std::string> items;
  while (!h.con.atEnd(1)) items.push_back(read());
  // Closing number 1 lets the next ReadAll open it again in a new case.
  h.con.close(1);
  return items;
}

TEST(ConsoleFiles, LinesEndAtCrLfCrLfOrLfCrAndAByte26EndsTheFile) {
  ScratchDirectory scratch;
  // Each of CR LF, LF, CR and LF CR ends one line. CR CR is two line ends with an empty line
  // between them, while LF CR is one. Byte 26 ends the file even in mid-line, keeping "ab", and
  // tabs and spaces inside a line are kept.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\rb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\r\n\x1a" "after", {"a"}},
      {"ab\x1a" "cd\r\n", {"ab"}},
      {"\x1a", {}},
      {"", {}},
      {"\t x \r\n", {"\t x "}},
  };
  for (const auto& [bytes, lines] : cases) {
    HeadlessConsole h;
    // The bytes are printed escaped with a failure, because CR and LF would not show.
    EXPECT_EQ(ReadAll(h, bytes, [&] { return h.con.inputLine(1); }), lines) << testing::PrintToString(bytes);
  }
}

TEST(ConsoleFiles, ItemsRunToACommaOrLineEndAndQuotedItemsToTheClosingQuote) {
  ScratchDirectory scratch;
  // Unquoted items lose their outer blanks but keep inner spaces. A comma just before a line end
  // gives one empty item, and so does each empty line. A quote opens an item that runs to the
  // closing quote, or to the end of the file when the quote is never closed.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"  abc  ,def\r\n", {"abc", "def"}},
      {"\"a,b\",c\r\n", {"a,b", "c"}},
      {" \t\"  spaced  \"  ,x", {"  spaced  ", "x"}},
      {"x\t \r\ny\n", {"x", "y"}},
      {"1,\r\n2", {"1", "", "2"}},
      {"\"q\"zz,w", {"q", "w"}},  // what follows the closing quote is not part of the item
      {"one two,three", {"one two", "three"}},
      {"\r\n\r\nz", {"", "", "z"}},
      {"last\x1a,lost", {"last"}},
      {"\"unclosed, to the end", {"unclosed, to the end"}},
  };
  for (const auto& [bytes, items] : cases) {
    HeadlessConsole h;
    EXPECT_EQ(ReadAll(h, bytes, [&] { return h.con.inputItem(1); }), items) << testing::PrintToString(bytes);
  }
}

TEST(ConsoleFiles, NumberItemsReadWithTheTextToNumberRules) {
  ScratchDirectory scratch;
  // Items go through the text-to-number rules: "-2E3" has an exponent and gives -2000, "&H10"
  // gives 16, the space inside "1 2" is skipped to give 12, and "x" gives 0.
  ScratchDirectory::write("numbers.txt", " 1.5 , -2E3\r\n&H10,1 2, x\r\n");
  HeadlessConsole h;
  h.con.open(1, "numbers.txt", FileMode::Input);
  const Extended expected[] = {1.5L, -2000.0L, 16.0L, 12.0L, 0.0L};
  for (Extended value : expected) EXPECT_EQ(h.con.inputNumber(1), value);
  // Reading the last item also takes its CR LF, which leaves the file at its end.
  EXPECT_TRUE(h.con.atEnd(1));
}

TEST(ConsoleFiles, ReadingPastTheEndIsError62AndYesGoesOnWithNothing) {
  ScratchDirectory scratch;
  ScratchDirectory::write("short.txt", "only\r\n");
  HeadlessConsole h({"{YES}", "{YES}"});
  h.con.open(1, "short.txt", FileMode::Input);
  EXPECT_EQ(h.con.inputLine(1), "only");
  // This read is past the end. It is reported as error 62, the first Yes goes on, and the read
  // gives an empty line.
  EXPECT_EQ(h.con.inputLine(1), "");
  // An item read past the end is reported the same way, which makes the second box.
  EXPECT_EQ(h.con.inputItem(1), "");
  ASSERT_EQ(h.boxes().size(), 2u);
  EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #62");
  EXPECT_NE(h.boxes()[0].text.find("\nInput past end of file\nContinue?"), std::string::npos);
}

TEST(ConsoleFiles, BytesReadToTheEndThenOneReadDeliversNothingAndMarksTheEnd) {
  ScratchDirectory scratch;
  // In byte mode, byte 26 is plain data, and the zero byte after it shows that reading goes past a
  // 0 as well.
  ScratchDirectory::write("bytes.bin", std::string("a\x1a\0", 3));
  HeadlessConsole h;
  h.con.open(1, "bytes.bin", FileMode::Binary);
  std::vector<int> seen;
  // atEnd turns true only after one read finds nothing, so the loop records the three bytes and
  // then -1 for the empty read.
  while (!h.con.atEnd(1)) {
    const std::optional<uint8_t> byte = h.con.readByte(1);
    seen.push_back(byte ? *byte : -1);
  }
  EXPECT_EQ(seen, (std::vector<int>{'a', 26, 0, -1}));  // byte 26 is data here
  EXPECT_EQ(h.con.readByte(1), std::nullopt);            // and again no error
  EXPECT_TRUE(h.boxes().empty());
}

TEST(ConsoleFiles, OutputLinesEndInCrLfOutputEmptiesAndAppendAdds) {
  ScratchDirectory scratch;
  HeadlessConsole h;
  ScratchDirectory::write("out.txt", "old contents");
  // Output mode empties "old contents" before the first line is written.
  h.con.open(2, "out.txt", FileMode::Output);
  h.con.writeLine(2, "first");
  h.con.writeText(2, "a ");
  h.con.writeLine(2, "b");
  h.con.writeLine(2, "");
  EXPECT_EQ(ScratchDirectory::read("out.txt"), "first\r\na b\r\n\r\n");  // written through at once
  h.con.close(2);
  // Append mode adds after what is there, and on a missing file (new.txt) it creates an empty one.
  h.con.open(2, "out.txt", FileMode::Append);
  h.con.writeLine(2, "more");
  h.con.close(2);
  h.con.open(2, "new.txt", FileMode::Append);
  h.con.close(2);
  EXPECT_EQ(ScratchDirectory::read("out.txt"), "first\r\na b\r\n\r\nmore\r\n");
  EXPECT_TRUE(h.con.fileExists("new.txt"));
}

TEST(ConsoleFiles, AGuardedOpenGivesThePlatformErrorNumberWithoutAReport) {
  ScratchDirectory scratch;
  ::mkdir("folder", 0755);
  ScratchDirectory::write("there.txt", "x");
  struct Case {
    int number;
    std::string name;
    FileMode mode;
    int error;
  };
  // A missing file gives 53 in either read mode. A missing parent, or a file used as a parent,
  // gives 76. A folder opened as a file gives 75. An empty or 300-character name gives 64. File
  // numbers 0 and 256 give 52.
  const Case cases[] = {
      {1, "there.txt", FileMode::Input, 0},
      {1, "missing.txt", FileMode::Input, 53},
      {1, "missing.bin", FileMode::Binary, 53},
      {1, "nowhere/x.txt", FileMode::Input, 76},
      {1, "nowhere/x.txt", FileMode::Output, 76},
      {1, "there.txt/x", FileMode::Input, 76},
      {1, "folder", FileMode::Input, 75},
      {1, "folder", FileMode::Output, 75},
      {1, "", FileMode::Input, 64},
      {1, std::string(300, 'n'), FileMode::Output, 64},
      {0, "there.txt", FileMode::Input, 52},
      {256, "there.txt", FileMode::Input, 52},
  };
  for (const Case& c : cases) {
    HeadlessConsole h;
    EXPECT_EQ(h.con.tryOpen(c.number, c.name, c.mode), c.error) << c.name;
    // A guarded open returns the number instead of showing a box.
    EXPECT_TRUE(h.boxes().empty());
  }
  EXPECT_FALSE(std::ifstream("missing.bin"));  // a failed byte open leaves no empty file behind

  HeadlessConsole h;
  EXPECT_EQ(h.con.tryOpen(2, "there.txt", FileMode::Input), 0);
  // Opening number 2 again while it is still open gives 55.
  EXPECT_EQ(h.con.tryOpen(2, "there.txt", FileMode::Input), 55);
}

TEST(ConsoleFiles, AFileOfTheWrongModeOrAnUnopenedNumberIsReported) {
  ScratchDirectory scratch;
  ScratchDirectory::write("in.txt", "x\r\n");
  struct Case {
    std::function<void(Console&)> operation;
    int error;
  };
  // File 1 is open for input and file 2 for output. An operation that the file's mode does not
  // allow gives 54, including bytesWaiting on a plain input file. File 3, which was never opened,
  // gives 52.
  const Case cases[] = {
      {[](Console& c) { c.writeLine(1, "no"); }, 54},
      {[](Console& c) { c.readByte(1); }, 54},
      {[](Console& c) { c.inputLine(2); }, 54},
      {[](Console& c) { c.atEnd(2); }, 54},
      {[](Console& c) { c.inputItem(3); }, 52},
      {[](Console& c) { c.writeText(3, "no"); }, 52},
      {[](Console& c) { c.bytesWaiting(1); }, 54},
      {[](Console& c) { c.readSerialByte(3); }, 52},
  };
  for (const Case& c : cases) {
    // A fresh console per case holds only that case's box, answered by its one Yes.
    HeadlessConsole h({"{YES}"});
    h.con.open(1, "in.txt", FileMode::Input);
    h.con.open(2, "out.txt", FileMode::Output);
    c.operation(h.con);
    ASSERT_EQ(h.boxes().size(), 1u);
    EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #" + std::to_string(c.error));
  }
  HeadlessConsole h;
  h.con.close(9);  // closing an unopened number is no error
  EXPECT_TRUE(h.boxes().empty());
}

TEST(ConsoleFiles, AnUnguardedOpenOfAMissingFileShowsTheReportWithTheCallersLine) {
  ScratchDirectory scratch;
  HeadlessConsole yes({"{YES}"});
  // __LINE__ + 1 is the line of the open below; the box must quote that calling line.
  const int line = __LINE__ + 1;
  yes.con.open(1, "absent.raw", FileMode::Input);
  ASSERT_EQ(yes.boxes().size(), 1u);
  EXPECT_EQ(yes.boxes()[0].title, "Unhandled Error #53");
  EXPECT_EQ(yes.boxes()[0].text, "Line: " + std::to_string(line) + " (in main module)\nFile not found\nContinue?");
  EXPECT_NE(yes.transcript().find("--- box Unhandled Error #53 ---\nLine: "), std::string::npos);
  yes.con.print("went on");  // Yes: the run goes on with the next step
  EXPECT_EQ(yes.row(1), "went on");

  HeadlessConsole no({"{NO}"});
  no.con.open(2, "written.txt", FileMode::Output);
  no.con.writeText(2, "kept");
  // No ends the run with 1. The output file opened earlier still holds "kept", and no "Press any
  // key" prompt is shown.
  EXPECT_EQ(no.runToEnd([&] { no.con.open(1, "absent.raw", FileMode::Input); }), 1);
  EXPECT_EQ(ScratchDirectory::read("written.txt"), "kept");
  EXPECT_EQ(no.transcript().find("Press any key"), std::string::npos);
}

// Only a regular file counts: a folder, a missing name and an empty name all report false.
TEST(ConsoleFiles, OnlyARegularFileExists) {
  ScratchDirectory scratch;
  ::mkdir("folder", 0755);
  ScratchDirectory::write("file.txt", "");
  HeadlessConsole h;
  EXPECT_TRUE(h.con.fileExists("file.txt"));
  EXPECT_FALSE(h.con.fileExists("folder"));
  EXPECT_FALSE(h.con.fileExists("missing"));
  EXPECT_FALSE(h.con.fileExists(""));
}

}  // namespace
}  // namespace console
