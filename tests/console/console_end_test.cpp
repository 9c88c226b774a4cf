// The end of a run through the Console: the program end, No in the error report, fatal errors,
// the checked rounding's overflow, and the root that turns them into exit codes.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/console_parts.h"
#include "console/headless.h"
#include "console/key_queue.h"
#include "console/presentation.h"
#include "console/program_run.h"
#include "console/screen_model.h"
#include "tests/support/scratch_directory.h"

namespace console {
namespace {

// The script's one key answers the closing prompt; the file still open, the printer line not yet
// paged and the cursor left at row 5 show that the end writes out the file and the page before
// exiting with 0, and that the prompt goes to row 25 wherever the cursor was.
TEST(ConsoleEnd, TheProgramEndClosesFilesAsksForOneKeyOnTheBottomRowAndExitsWithZero) {
  ScratchDirectory scratch;
  HeadlessConsole h({"{q}"});
  h.con.open(1, "result.txt", FileMode::Output);
  h.con.writeText(1, "all of it");
  h.con.printerLine("pending page");
  h.con.locate(5, 40);
  EXPECT_EQ(h.runToEnd([&] { h.con.endProgram(); }), 0);
  EXPECT_EQ(h.row(25), "Press any key to continue");
  EXPECT_NE(h.transcript().find("--- screen 1 ---"), std::string::npos);  // it waited for the key
  EXPECT_EQ(ScratchDirectory::read("result.txt"), "all of it");
  ASSERT_EQ(h.printedPages().size(), 1u);
  EXPECT_EQ(h.printedPages()[0], PrinterPage{"pending page"});
  EXPECT_FALSE(h.scriptRanOut());
}

// If the two keys typed ahead were kept, they would answer the prompt. In the first console they
// are dropped, so the scripted y answers it. In the second console, which has no script, the
// prompt finds no key and the script runs out.
TEST(ConsoleEnd, KeysTypedBeforeTheClosingPromptAreDiscarded) {
  HeadlessConsole h({"{y}"});
  ASSERT_TRUE(h.typeAhead("a"));
  ASSERT_TRUE(h.typeAhead("b"));
  EXPECT_EQ(h.runToEnd([&] { h.con.endProgram(); }), 0);
  EXPECT_FALSE(h.scriptRanOut());  // the scripted key answered the prompt: a and b were dropped
  HeadlessConsole none;
  ASSERT_TRUE(none.typeAhead("a"));
  EXPECT_EQ(none.runToEnd([&] { none.con.endProgram(); }), 0);
  EXPECT_TRUE(none.scriptRanOut());
}

// Like the window: keys arrive from another thread, whenever the user presses them.
class UserAtTheWindow final : public Presentation {
 public:
  // keys() and pressAKeyOnceShown dereference these pointers, so they can be used only after the
  // Console has called attach.
  void attach(const ScreenModel& screen, KeyQueue& keys) override {
    screen_ = &screen;
    keys_ = &keys;
  }
  void keyWanted(KeyWait) override {}
  // Answers No to any yes-or-no box, though none is expected on this plain end.
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  void tell(std::string_view, std::string_view) override {}
  void beep() override {}
  void setTitle(std::string_view) override {}

  // Watches the screen as the window draws it and presses a key the moment `text` shows on `row`.
  void pressAKeyOnceShown(int row, const std::string& text) {
    for (;;) {
      {
        // The run thread draws into the model while this thread reads it, so the row is read under
        // the screen's own mutex. The lock is released before yielding so the drawing can go on.
        std::lock_guard lock(screen_->mutex());
        if (screen_->rowText(row).starts_with(text)) {
          keys_->push("k");
          return;
        }
      }
      std::this_thread::yield();
    }
  }
  KeyQueue& keys() { return *keys_; }

 private:
  const ScreenModel* screen_ = nullptr;
  KeyQueue* keys_ = nullptr;
};

TEST(ConsoleEnd, AKeyPressedAsSoonAsTheClosingPromptShowsEndsTheRun) {
  // On the run thread, the prompt showing and the typed-ahead keys being dropped happen close
  // together. A hundred tries give a key pressed in that gap many chances to be dropped with them.
  for (int attempt = 0; attempt < 100; ++attempt) {
    Console::Parts parts;
    auto user = std::make_unique<UserAtTheWindow>();
    UserAtTheWindow& window = *user;
    parts.presentation = std::move(user);
    parts.clock = std::make_unique<ManualClock>();
    parts.printer = std::make_unique<MemoryPrinterSink>();
    Console con(std::move(parts));
    // This key is queued before the prompt and must be dropped, so only the key pressed once the
    // prompt shows can end the wait.
    window.keys().push("typed before the prompt");
    std::future<int> run = std::async(std::launch::async, [&] { return RunProgram(con, [](Console& c) { c.endProgram(); }); });
    window.pressAKeyOnceShown(25, "Press any key to continue");
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      window.keys().close();  // lets the run end, so the test can report
      run.wait();
      FAIL() << "the key pressed once the prompt showed was dropped (attempt " << attempt << ")";
    }
    EXPECT_EQ(run.get(), 0);
    // An empty queue means both keys were taken: the early one dropped and the pressed one used by
    // the prompt.
    EXPECT_TRUE(window.keys().empty());
  }
}

TEST(ConsoleEnd, FatalErrorsShowTheirBoxAndEndTheRunWithOne) {
  const std::pair<std::string, std::string> boxes[] = {
      {"Critical Error", "Division by zero"},
      {"Critical Error #1", "Out of memory"},
  };
  for (const auto& [title, text] : boxes) {
    HeadlessConsole h;
    // runToEnd returns the exit code that the end produced, here 1 for each box.
    EXPECT_EQ(h.runToEnd([&] { h.con.fatal(title, text); }), 1);
    ASSERT_EQ(h.boxes().size(), 1u);
    EXPECT_EQ(h.boxes()[0].title, title);
    EXPECT_EQ(h.boxes()[0].text, text);
    EXPECT_FALSE(h.scriptRanOut());  // a fatal box takes no answer from the script
  }
}

TEST(ConsoleEnd, TheProgramRootTurnsEveryEndIntoItsExitCode) {
  struct Case {
    std::vector<std::string> script;
    std::function<void(Console&)> program;
    int exitCode;
    std::string boxTitle;
  };
  // Each case pairs a way of ending with its code: the closing key gives 0, No to error 70 gives
  // 1, an escaped bad_alloc becomes the "Critical Error #1" box with 1, closing the window during
  // a key wait gives 0, and a program that simply returns gives 0.
  const Case cases[] = {
      {{"{x}"}, [](Console& c) { c.endProgram(); }, 0, ""},
      {{"{NO}"}, [](Console& c) { c.raise(70); }, 1, "Unhandled Error #70"},
      {{}, [](Console&) { throw std::bad_alloc(); }, 1, "Critical Error #1"},
      {{"{CLOSE}"}, [](Console& c) { c.waitKey(); }, 0, ""},
      {{}, [](Console& c) { c.print("returns"); }, 0, ""},
  };
  for (const Case& c : cases) {
    HeadlessConsole h(c.script);
    // The expected box title goes into the failure message so that the cases can be told apart.
    EXPECT_EQ(RunProgram(h.con, c.program), c.exitCode) << c.boxTitle;
    EXPECT_EQ(h.boxes().empty() ? "" : h.boxes()[0].title, c.boxTitle);
  }
}

TEST(ConsoleEnd, TheCheckedRoundingReportsOverflowAndYesGivesZero) {
  // Halves round to even: 2.5 gives 2 and -32768.5 gives -32768, both in range. 32767.5 would
  // round to 32768, one past int16, and is reported below.
  const std::pair<Extended, int16_t> inRange[] = {{2.5L, 2}, {-32768.5L, -32768}, {32767.4L, 32767}};
  for (const auto& [value, rounded] : inRange) {
    HeadlessConsole h;
    EXPECT_EQ(h.con.roundToInt16Checked(value), rounded);
  }
  HeadlessConsole h({"{YES}"});
  // Yes to the overflow report goes on with 0 as the result.
  EXPECT_EQ(h.con.roundToInt16Checked(32767.5L), 0);
  ASSERT_EQ(h.boxes().size(), 1u);
  EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #6");
  // The middle line of the box text is the error's message, followed by the Continue question that
  // the scripted Yes answers.
  EXPECT_NE(h.boxes()[0].text.find("\nOverflow\nContinue?"), std::string::npos);
}

TEST(ConsoleEnd, AnUnknownErrorNumberIsUnprintable) {
  HeadlessConsole h({"{YES}"});
  // 99 has no message of its own, so its box reads "Unprintable error".
  h.con.raise(99);
  ASSERT_EQ(h.boxes().size(), 1u);
  EXPECT_EQ(h.boxes()[0].title, "Unhandled Error #99");
  EXPECT_NE(h.boxes()[0].text.find("\nUnprintable error\nContinue?"), std::string::npos);
}

}  // namespace
}  // namespace console
