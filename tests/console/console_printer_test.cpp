// The printer through the Console: pages of 80 columns by 60 lines, printed when full, on a form
// feed, 10 seconds after the last output and at the end; and the file the pages can go to, which
// is never a pipe waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "console/printer.h"
#include "tests/support/never_waits.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

TEST(ConsolePrinter, APageIsPrintedWhenItsSixtiethLineIsDone) {
  HeadlessConsole h;
  for (int line = 1; line <= 61; ++line) h.con.printerLine("line " + std::to_string(line));
  ASSERT_EQ(h.printedPages().size(), 1u);
  EXPECT_EQ(h.printedPages()[0].size(), 60u);
  EXPECT_EQ(h.printedPages()[0][59], "line 60");
  // "rest" has no line end, yet it is still printed as the last line of the page when the idle
  // time flushes the page.
  h.con.printerText("rest");
  h.clock().advance(10);
  // Advancing the clock alone prints nothing; the idle page goes out only at the next console
  // call, which is why the wait is checked at 10 seconds and not exactly at the advance.
  h.con.print("");  // any console call looks at the idle time
  ASSERT_EQ(h.printedPages().size(), 2u);
  EXPECT_EQ(h.printedPages()[1], (PrinterPage{"line 61", "rest"}));
}

TEST(ConsolePrinter, AFormFeedFinishesThePageAndAnEmptyPageIsNotPrinted) {
  HeadlessConsole h;
  // A form feed on a page with no lines prints nothing.
  h.con.printerText("\f");
  EXPECT_TRUE(h.printedPages().empty());
  h.con.printerLine("one");
  // The form feed ends the page after "two", and "three" begins the next page.
  h.con.printerText("two\fthree");
  // The empty line ends "three", but that page is neither full nor fed, so it stays held and only
  // one page has been printed.
  h.con.printerLine();
  ASSERT_EQ(h.printedPages().size(), 1u);
  EXPECT_EQ(h.printedPages()[0], (PrinterPage{"one", "two"}));
}

TEST(ConsolePrinter, ALineWiderThanEightyColumnsGoesOnOnTheNextLine) {
  HeadlessConsole h;
  // The first 80 characters fill one line and the 5 left over start the next; a line of exactly 80
  // takes no extra empty line.
  h.con.printerLine(std::string(80, 'a') + std::string(5, 'b'));
  h.con.printerLine(std::string(80, 'c'));
  h.con.printerText("\f");
  ASSERT_EQ(h.printedPages().size(), 1u);
  EXPECT_EQ(h.printedPages()[0], (PrinterPage{std::string(80, 'a'), "bbbbb", std::string(80, 'c')}));
}

TEST(ConsolePrinter, APageWaitsTenSecondsAfterItsLastOutput) {
  const std::pair<double, std::size_t> cases[] = {{9.9, 0}, {10.0, 1}, {60.0, 1}};
  for (const auto& [idle, pages] : cases) {
    HeadlessConsole h;
    h.con.printerLine("first");
    h.clock().advance(5);
    // The wait is measured from this output, not from "first", so the earlier 5 seconds count for
    // nothing; for example, 9.9 idle seconds print no page while 10.0 seconds print one.
    h.con.printerText("more");  // output restarts the wait
    h.con.pause(idle);
    h.con.print("");
    EXPECT_EQ(h.printedPages().size(), pages) << idle;
  }
}

TEST(FilePrinterSink, AppendsPagesWithCrLfLineEndsAndAFormFeedAfterEach) {
  ScratchDirectory scratch;
  FilePrinterSink sink("printer.txt");
  sink.printPage({"a", "", "b"});
  sink.printPage({"c"});
  // Each line ends in CR LF, the empty line becomes a bare CR LF, each page is followed by a form
  // feed and CR LF, and the second page is added after the first.
  EXPECT_EQ(ScratchDirectory::read("printer.txt"), "a\r\n\r\nb\r\n\f\r\nc\r\n\f\r\n");
}

TEST(FilePrinterSink, APipeOfItsNameIsNeitherWaitedOnNorWrittenToAndTheStandardErrorSaysWhy) {
  for (const bool readerWaits : {false, true}) {
    SCOPED_TRACE(readerWaits ? "a reader waits" : "no reader");
    ScratchDirectory scratch;
    const NeverWaits watchdog(20);
    ASSERT_EQ(::mkfifo("printer.txt", 0644), 0);
    // The reader is opened non-blocking so that the test's own open does not wait for a writer.
    const int reader = readerWaits ? ::open("printer.txt", O_RDONLY | O_NONBLOCK) : -1;
    FilePrinterSink sink("printer.txt");
    testing::internal::CaptureStderr();
    sink.printPage({"  1  X = 4.00000  Y = 4000.00000"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: a printer page could not be written to printer.txt: it is a pipe or a device, not a "
              "regular file\n");
    if (reader >= 0) {
      char byte = 0;
      // Zero or an error both mean that no byte of the page reached the pipe.
      EXPECT_LE(::read(reader, &byte, 1), 0);
      ::close(reader);
    }
    struct stat info{};
    ASSERT_EQ(::stat("printer.txt", &info), 0);
    // The name is still a pipe, so the sink has not replaced it with a regular file.
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
  }
}

}  // namespace
}  // namespace console
