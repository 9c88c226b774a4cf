// Storing, sending and verifying a parameter file: the frames of a complete send, the
// counter's curve slot, the three verification outcomes, a send a close or Ctrl-C comes in the
// middle of, and the parameter-file prompt.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <future>

#include "console/close_on_signals.h"
#include "console/console.h"
#include "main_program/flows.h"
#include "meter_link/meter_link.h"
#include "tests/meter_link/link_bench.h"
#include "tests/support/scratch_directory.h"

namespace morvane::linktest {
namespace {

// Opens pump.prm as file 1, as flows C and S leave it for the send.
void OpenParameterFile(LinkBench& bench) {
  // Sets the base name as the flows leave it before the send; the open must succeed for the send
  // to have a file to read.
  bench.S.BASEFILE_S = "pump";
  ASSERT_EQ(bench.h.con.tryOpen(1, "pump.prm", console::FileMode::Input), 0);
}

// Checks by trying to open file 1 again: a nonzero failure is taken as file 1 already being open.
// A successful probe is closed at once, so the check itself leaves nothing open.
bool FileOneIsOpen(LinkBench& bench) {
  const int failure = bench.h.con.tryOpen(1, "pump.prm", console::FileMode::Input);
  if (failure == 0) bench.h.con.close(1);
  return failure != 0;
}

std::string SendFrames(const std::string& addr2, const std::string& addr1, const std::string& line2,
                       const std::string& line1, bool readBackLineOne = true) {
  std::string wire = Frame("A1") + Frame("WL" + addr2 + line2) + Frame("WL" + addr1 + line1) +
                     Frame("XL" + addr2);
  if (readBackLineOne) wire += Frame("XL" + addr1);
  return wire;
}

TEST(SendParameters, CompleteSendWithTheLinkUp) {
  struct Case {
    const char* type;
    std::vector<std::string> keys;  // the counter's curve-slot answers
    const char* addr2;
    const char* addr1;
    int beeps;
  };
  // A counter's keys pick the curve slot: "1" keeps 69/54 and "2" moves to FF/EA. In the last case
  // the five answers before "2" are each refused with a beep, hence 5 beeps and FF/EA.
  const Case cases[] = {
      {"D", {}, "69", "54", 0},
      {"W", {}, "69", "54", 0},
      {"C", {"1"}, "69", "54", 0},
      {"C", {"2"}, "FF", "EA", 0},
      {"C", {"3", "12", " 1", "", "1x", "2"}, "FF", "EA", 5},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    WriteParameterFile();
    LinkBench bench(c.type, c.keys);
    bench.linkUp();
    OpenParameterFile(bench);
    // Printed before the send. With the link already up the send does not clear the screen, so
    // this text must still be found in the transcript or on the screen.
    bench.h.con.printLine("left over");
    bench.h.runToEnd([&] { SendParameters(bench.run); });

    EXPECT_EQ(bench.instrument.received, SendFrames(c.addr2, c.addr1, LINE2, LINE1)) << c.type << c.addr2;
    EXPECT_EQ(bench.S.COMERR, 0);
    EXPECT_EQ(bench.S.COMOK, 1);
    EXPECT_EQ(bench.h.beeps(), c.beeps);
    // The send closes file 1 once it has read both lines.
    EXPECT_FALSE(FileOneIsOpen(bench));
    EXPECT_EQ(bench.S.PRMLINE1_S.str(), LINE1);
    EXPECT_EQ(bench.S.PRMLINE2_S.str(), LINE2);
    const std::string screen = bench.h.transcript() + bench.screen();
    EXPECT_NE(screen.find("left over"), std::string::npos) << "the link was up: no screen clear";
    EXPECT_NE(screen.find("sends the paraeters via RS-232 or RS-485 to the"), std::string::npos) << screen;
    // The four progress messages must appear in this order, each followed by a blank line.
    EXPECT_NE(bench.screen().find("\n   <<< Sending data to " + bench.S.METER_S + " >>>\n\n   <<< Data sent >>>\n\n"
                                  "   <<< Verifying reception >>>\n\n   <<< Data properly received and stored in " +
                                  bench.S.METER_S + " >>>\n"),
              std::string::npos)
        << bench.screen();
  }
}

TEST(SendParameters, ExplanationOfTheConfigurationDigit) {
  struct Case {
    const char* type;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"D",
       {"          ConFG digit 5 = 0   Linear Ranges (Basic or Extended Meter)",
        "                        = 1   Morvane (Extended Meter only)"}},
      {"C",
       {"     ConFG digit 4 = 0   Basic Couner (limited functions, no curve)",
        "                   = 1   Extended Counter (all functions, no curve)",
        "                   = 2   Extended Counter, Curve #1",
        "                   = 3   Extended Counter, Curve #2 (avail. only with V-F)", "",
        "   Send parameters to Computer Board Curve #1 (1) or",
        "              V-to-F Converter Board Curve #2 (2) > R"}},
  };
  // The single "R" is echoed after the counter's curve question. The counter's expected block ends
  // with "> R"; the DPM's block has only the two digit lines.
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    WriteParameterFile();
    LinkBench bench(c.type, {"R"});
    bench.linkUp();
    OpenParameterFile(bench);
    bench.h.runToEnd([&] { SendParameters(bench.run); });
    std::string expected = "\"ConFG\", digit ";
    EXPECT_TRUE(bench.screenHas(expected)) << bench.screen();
    // The block starts with "\n\n", so the explanation lines must follow a blank line.
    std::string block = "\n\n";
    for (const std::string& line : c.lines) block += line + "\n";
    EXPECT_TRUE(bench.screenHas(block)) << bench.screen();
  }
}

TEST(SendParameters, CounterAnswerREndsTheStepWithoutSending) {
  for (const char* answer : {"R", "r"}) {
    ScratchDirectory scratch;
    WriteParameterFile();
    LinkBench bench("C", {answer});
    bench.linkUp();
    OpenParameterFile(bench);
    bench.h.runToEnd([&] { SendParameters(bench.run); });
    // R in either case ends the step before any frame, with no link error. File 1 stays open for
    // the main menu to close.
    EXPECT_EQ(bench.instrument.received, "") << answer;
    EXPECT_EQ(bench.S.COMERR, 0) << answer;
    EXPECT_TRUE(FileOneIsOpen(bench)) << answer << ": left for the main menu to close";
    EXPECT_FALSE(bench.screenHas("Sending data"));
  }
}

TEST(SendParameters, VerificationOutcomes) {
  struct Case {
    const char* what;
    const char* type;
    std::vector<std::optional<Answer>> answers;  // to A1, W line 2, W line 1, X line 2, X line 1
    bool readBackLineOne;
    int16_t comerr;
    bool verified;
  };
  // other2 keeps the first 80 characters of LINE2 and ends in FFFF. other1 swaps only the first
  // character.
  const std::string other2 = LINE2.substr(0, 80) + "FFFF";
  const std::string other1 = "1" + LINE1.substr(1);
  std::string lower2 = LINE2;
  for (char& c : lower2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Each answer slot follows the frame order of SendFrames: {} keeps the instrument's usual answer
  // and Answer{} sends nothing. A tick is 55 ms, so the stray line at 9 ticks comes about 0.5 s (9
  // × 0.055 = 0.495 s) after the read-back. The lower-case read-back still verifies, so the
  // comparison ignores letter case.
  const Case cases[] = {
      {"both equal", "D", {}, true, 0, true},
      {"line 2 differs", "D", {{}, {}, {}, Answer{{0, other2 + "\r\n"}}}, false, 0, false},
      {"line 2 differs on a counter", "C", {{}, {}, {}, Answer{{0, other2 + "\r\n"}}}, false, 0, false},
      {"line 1 differs", "W", {{}, {}, {}, {}, Answer{{0, other1 + "\r\n"}}}, true, 0, false},
      {"line 2 not answered", "D", {{}, {}, {}, Answer{}}, false, 99, false},
      {"line 1 too short", "C", {{}, {}, {}, {}, Answer{{0, LINE1.substr(1) + "\r"}}}, true, 99, false},
      // A stray line 0.5 s after a read-back equal to what was sent: the meter has answered.
      {"a line after line 2", "D", {{}, {}, {}, Answer{{0, LINE2 + "\r\n"}, {9, "OVLD\n"}}}, true, 0, true},
      {"a line after line 1", "W", {{}, {}, {}, {}, Answer{{0, LINE1 + "\r\n"}, {9, "OVLD\r\n"}}}, true, 0, true},
      {"a line after line 2 in lower case", "C", {{}, {}, {}, Answer{{0, lower2 + "\r\n"}, {9, "OVLD\n"}}}, true, 0,
       true},
      // Another reply with a line after it is no answer to be compared: an instrument sending by itself.
      {"a line after another line 2", "D", {{}, {}, {}, Answer{{0, other2 + "\r\n"}, {9, "OVLD\n"}}}, false, 99,
       false},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    WriteParameterFile();
    // "1" keeps a counter on addresses 69 and 54, as the complete-send test shows, so every case
    // expects those frames.
    LinkBench bench(c.type, {"1", "{ENTER}"});
    bench.linkUp();
    OpenParameterFile(bench);
    bench.instrument.scripted.assign(c.answers.begin(), c.answers.end());
    bench.h.runToEnd([&] { SendParameters(bench.run); });
    EXPECT_EQ(bench.instrument.received, SendFrames("69", "54", LINE2, LINE1, c.readBackLineOne)) << c.what;
    EXPECT_EQ(bench.S.COMERR, c.comerr) << c.what;
    // Builds "Counter" or "Meter" by joining MW with "ter".
    const std::string MW = std::string(c.type) == "C" ? "Coun" : "Me";
    const std::string failed = "\n\n   ***** Verify failed. Data most likely not received by " + MW +
                               "ter. Check the\n   ***** " + MW +
                               "ter communications settings and the cabling and try again.\n";
    EXPECT_EQ(bench.screenHas(failed), !c.verified) << c.what << "\n" << bench.screen();
    EXPECT_EQ(bench.screenHas("<<< Data properly received and stored in"), c.verified) << c.what;
    // Expects no beep when verified, two when COMERR is 99, and one for a read-back that differs.
    EXPECT_EQ(bench.h.beeps(), c.verified ? 0 : c.comerr == 99 ? 2 : 1) << c.what;
  }
}

// A file that is not two lines of 84 hexadecimal digits is refused after it is read: nothing
// of it reaches the instrument's memory.
TEST(SendParameters, MalformedParameterFilesAreRefusedUnsent) {
  struct Case {
    const char* what;
    std::string file;
    bool endOfFileBox;
  };
  // The first five files are two lines that fail the 84-digit check. A quoted item keeps its
  // comma, so it is read whole and still refused. The one-line file runs past its end and raises
  // error box #62, which "{YES}" answers; the same refusal follows.
  const Case cases[] = {
      {"a short line", LINE1.substr(0, 80) + "\r\n" + LINE2 + "\r\n", false},
      {"a comma ends the first item", "AAAA,BBBB\r\nCCCC\r\n", false},
      {"a quoted item keeps its comma", "\"AA,AA\"\r\nCCCC\r\n", false},
      {"a line past 84", LINE1 + "EEEE\r\n" + LINE2 + "\r\n", false},
      {"a character that is not a digit", LINE1.substr(0, 83) + "G\r\n" + LINE2 + "\r\n", false},
      {"one line only", LINE1 + "\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory scratch;
    // Writes the raw text in place of WriteParameterFile so the malformed content is what the send
    // reads.
    ScratchDirectory::write("pump.prm", c.file);
    LinkBench bench("D", c.endOfFileBox ? std::vector<std::string>{"{YES}"} : std::vector<std::string>{});
    bench.linkUp();
    OpenParameterFile(bench);
    bench.h.runToEnd([&] { SendParameters(bench.run); });
    EXPECT_EQ(bench.instrument.received, "");
    EXPECT_TRUE(bench.screenHas("   ***** The file pump.prm does not hold two lines of 84\n"
                                "   ***** hexadecimal digits. Nothing was sent to the DPM.\n"))
        << bench.screen();
    // A refused file is no link error: COMERR stays 0, and the send still closes file 1.
    EXPECT_EQ(bench.S.COMERR, 0);
    EXPECT_FALSE(FileOneIsOpen(bench));
    // Only the one-line file raises a box; the other files must raise none.
    ASSERT_EQ(bench.h.boxes().size(), c.endOfFileBox ? 1u : 0u);
    if (c.endOfFileBox) {
      EXPECT_EQ(bench.h.boxes()[0].title, "Unhandled Error #62");
    }
  }
}

TEST(SendParameters, LinkThatCannotBeEstablishedSendsNothing) {
  ScratchDirectory scratch;
  WriteParameterFile();
  // "2" and "{ENTER}" answer the prompts that follow the refused open. The send then ends with
  // COMERR 68, before the configuration-digit explanation and before any frame.
  LinkBench bench("D", {"2", "{ENTER}"});
  bench.port.refuseOpen = true;
  OpenParameterFile(bench);
  bench.h.runToEnd([&] { SendParameters(bench.run); });
  EXPECT_EQ(bench.S.COMERR, 68);
  EXPECT_EQ(bench.instrument.received, "");
  EXPECT_FALSE(FileOneIsOpen(bench));
  EXPECT_FALSE(bench.screenHas("ConFG"));
}

TEST(SendParameters, LinkDownIsEstablishedOnceThenReused) {
  ScratchDirectory scratch;
  WriteParameterFile();
  // The words and bytes set here are the same ones CapableDpm sets, so establishing the link
  // succeeds.
  LinkBench bench("D", {"3"});
  bench.instrument.setWords(0x15, "4A07");
  bench.instrument.setBytes(0xDE, "01");
  OpenParameterFile(bench);
  bench.h.runToEnd([&] { SendParameters(bench.run); });
  // The first send establishes the link, so its own frames come before the send frames.
  // takeReceived leaves the second check with only the second send's frames.
  EXPECT_EQ(bench.takeReceived(), Frame("A1") + Frame("X115") + Frame("W1154B07") + Frame("G1DE") +
                                      Frame("W1154A07") + SendFrames("69", "54", LINE2, LINE1));
  OpenParameterFile(bench);
  bench.h.runToEnd([&] { SendParameters(bench.run); });
  EXPECT_EQ(bench.takeReceived(), SendFrames("69", "54", LINE2, LINE1));
  // One opened path shows that the second send reused the link rather than opening the port again.
  EXPECT_EQ(bench.port.openedPaths.size(), 1u);
}

// A window closed while the parameters go out: the transfer (A1, line 2, line 1 and their
// waits) runs to its end, so the instrument holds both new lines; the run ends right after it,
// before anything is claimed. A close during the read-back ends the run at once.
TEST(SendParameters, AWindowClosedDuringTheTransferEndsTheRunOnlyOnceBothLinesAreOut) {
  struct Case {
    const char* closedAt;  // the frame whose arrival the window is closed at
    std::string wire;
  };
  // Closing at A1, WL69 or WL54 still lets the whole transfer out. Closing at XL69, during the
  // read-back, ends the run right after that frame.
  const std::string transfer = Frame("A1") + Frame("WL69" + LINE2) + Frame("WL54" + LINE1);
  const Case cases[] = {
      {"A1", transfer},
      {"WL69", transfer},
      {"WL54", transfer},
      {"XL69", transfer + Frame("XL69")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closedAt);
    ScratchDirectory scratch;
    WriteParameterFile();
    LinkBench bench("D");
    bench.linkUp();
    OpenParameterFile(bench);
    // Zeroes both lines first, so the word checks below prove that the new lines were stored.
    bench.instrument.setWords(0x69, std::string(84, '0'));
    bench.instrument.setWords(0x54, std::string(84, '0'));
    bench.instrument.frameArrived = [&](const std::string& frame) {
      // Frames on the wire begin with "*1", so the prefix selects the frame named in the case.
      if (frame.starts_with("*1" + std::string(c.closedAt))) bench.h.closeWindow();
    };
    const double start = bench.ticks();
    // A return of 0 is what a closed window makes runToEnd return.
    EXPECT_EQ(bench.h.runToEnd([&] { SendParameters(bench.run); }), 0) << "ended as a closed window ends it";
    EXPECT_EQ(bench.instrument.received, c.wire);
    EXPECT_EQ(bench.instrument.words(0x69, 21), LINE2);
    EXPECT_EQ(bench.instrument.words(0x54, 21), LINE1);
    EXPECT_FALSE(bench.screenHas("<<< Data properly received"));
    EXPECT_FALSE(bench.port.isOpen()) << "closed with the files";
    // The pause after A1 and the two waits for a line end were waited, not skipped.
    EXPECT_GE(bench.ticks() - start, 10);
  }
}

// Ctrl-C sent to this process just as line 2 is out, to an instrument that takes 1.5 s to
// acknowledge each line: the signal closes the run as a closed window does, and line 1 still
// goes out. The test process gets its signal mask back at the end.
TEST(SendParameters, CtrlCBetweenTheLinesOfASlowInstrumentStillSendsLineOne) {
  // Saves the thread's signal mask so it can be restored at the end, whatever CloseOnSignals
  // changes.
  sigset_t usual;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &usual);
  ScratchDirectory scratch;
  WriteParameterFile();
  LinkBench bench("D");
  bench.linkUp();
  OpenParameterFile(bench);
  // 1.5 / 0.055 ≈ 27.3 ticks per acknowledgement. Two of them, about 54.5 ticks, are the lower
  // bound checked below.
  const double acknowledgementTicks = 1.5 / 0.055;
  bench.instrument.answerToWrite = {{acknowledgementTicks, "\r\n"}};
  std::promise<void> closing;
  const std::future<void> closed = closing.get_future();
  // The handler closes the window as a user's close would, then fulfils `closing` for the frame
  // callback.
  const console::CloseOnSignals signals([&] {
    bench.h.closeWindow();
    closing.set_value();
  });
  bench.instrument.frameArrived = [&](const std::string& frame) {
    if (!frame.starts_with("*1WL69")) return;
    ::kill(::getpid(), SIGINT);
    closed.wait_for(std::chrono::seconds(10));
  };
  const double start = bench.ticks();
  EXPECT_EQ(bench.h.runToEnd([&] { SendParameters(bench.run); }), 0) << "ended as a closed window ends it";
  EXPECT_EQ(bench.instrument.received, Frame("A1") + Frame("WL69" + LINE2) + Frame("WL54" + LINE1));
  EXPECT_EQ(bench.instrument.words(0x69, 21), LINE2);
  EXPECT_EQ(bench.instrument.words(0x54, 21), LINE1);
  EXPECT_GE(bench.ticks() - start, 2 * acknowledgementTicks) << "both acknowledgements waited for";
  // The run ends after the transfer, before any message claims the data was sent.
  EXPECT_FALSE(bench.screenHas("<<< Data sent >>>"));
  ::pthread_sigmask(SIG_SETMASK, &usual, nullptr);
}

TEST(StoreCurveParameters, AsksUntilTheFileExistsOrR) {
  ScratchDirectory scratch;
  WriteParameterFile();
  // "missing" has no .prm file, so it is refused with one beep and the prompt comes again. "pump"
  // exists, so its base name is kept and file 1 is left open.
  LinkBench bench("W", {"missing", "pump"});
  bench.h.runToEnd([&] { StoreCurveParameters(bench.run); });
  EXPECT_EQ(bench.S.BASEFILE_S, "pump");
  EXPECT_TRUE(FileOneIsOpen(bench));
  EXPECT_EQ(bench.h.beeps(), 1);
  const std::vector<std::string> rows = bench.h.rows();
  // The title must sit on row 1, after 29 spaces.
  EXPECT_EQ(rows.at(1), std::string(29, ' ') + "Store Curve Parameters");
  const std::string prompt = "   Enter the base file name of the .prm file to send to the Weight Meter";
  EXPECT_TRUE(bench.screenHas(prompt + "\n     (or 'R' to return to the menu) > missing\n"
                              "   ***** The file missing.prm cannot be found in the current directory.\n"
                              "   ***** Possible causes are:\n\n"
                              "         1. It was never successfully created.\n"
                              "         2. It was created and accidentally erased.\n"
                              "         3. It was created under a different common base file name.\n\n" +
                              prompt + "\n"))
      << bench.screen();

  // "r" returns with no base name and no file open. The scratch directory from above still holds
  // pump.prm, so the probe could open it.
  LinkBench abandoned("D", {"r"});
  abandoned.h.runToEnd([&] { StoreCurveParameters(abandoned.run); });
  EXPECT_EQ(abandoned.S.BASEFILE_S, "");
  EXPECT_FALSE(FileOneIsOpen(abandoned));
}

TEST(StoreCurveParameters, ALongNameKeepsTheRestOfTheMessageWhole) {
  struct Case {
    std::string name;
    std::vector<std::string> rows;  // from the line of the message
  };
  const std::string rest = ".prm cannot be found in the current directory.";
  const std::string name70(70, 'n');
  // A 28-character name stays on the message's row. A 70-character name moves to a row of its own,
  // and the rest of the message stays whole on the next row.
  const Case cases[] = {
      {"a_rather_long_base_name_here", {"   ***** The file a_rather_long_base_name_here", rest}},
      {name70, {"   ***** The file", name70, rest}},
  };
  for (const Case& c : cases) {
    LinkBench bench("D", {c.name, "r"});
    bench.h.runToEnd([&] { StoreCurveParameters(bench.run); });
    std::string block = "\n";
    for (const std::string& row : c.rows) block += row + "\n";
    EXPECT_TRUE(bench.screenHas(block + "   ***** Possible causes are:\n")) << bench.screen();
  }
}

}  // namespace
}  // namespace morvane::linktest
