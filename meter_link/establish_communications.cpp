// Bringing the link up: the instrument's serial settings shown, the PC port asked for and
// opened as file 3, and the Morvane capability tested through the configuration word.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/finish_before_ending.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "shared/guarded_open.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {
namespace {

void ShowSettings(Run& run) {
  auto& S = run.S;
  auto& con = run.con;
  con.clearScreen();
  S.COMERR = 0;
  con.locate(2, 29);
  con.printLine("Establish Communications");
  con.printLine();
  con.printLine(MARGIN_S + "Use the " + S.METER_S + " MENU to select the following communication settings:");
  con.printLine();
  if (IsFiveDigitMeter(S)) {
    con.printLine("   SEr 1 =     X 5 0  X is filtered value. Set same as display");
    con.printLine("   SEr 2 =   0 0 1 1  Make sure right-hand digit is a 1 with no decimal point");
  } else {
    con.printLine("   SEr 1 =     0 5 0");
    con.printLine("   SEr 2 =   0 1 1 1  Make sure right-hand digit is a 1 with no decimal point");
    con.printLine("   SEr 3 = 0 0 0 0 0  For full-duplex");
    con.printLine("      or = 1 0 0 0 0  For half-duplex");
  }
  con.printLine();
  con.printLine(MARGIN_S + "Please specify the PC COM port to which the " + S.METER_S + " is connected.");
  con.printLine();
}

// Asks until the answer is exactly one of the digits 1 to 4; there is no way out.
int AskComPort(Run& run) {
  for (;;) {
    run.con.print(MARGIN_S);
    run.con.print("    Enter a number from 1 to 4 > ");
    const std::string answer = run.con.readLine(console::AnswerKind::Text);
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4') return answer[0] - '0';
    run.con.beep();
  }
}

// What every line of a report starts with, and how long its text may be after that: 80 columns
// less the margin on either side.
std::string ReportHead() { return MARGIN_S + "***** "; }
std::size_t ReportWidth() { return 80 - MARGIN_S.size() - ReportHead().size(); }

// Prints the pieces after MARGIN$ + "***** ", as many to a line as fit within 80 columns less
// the margin; a piece too long for a line of its own (a device path) is cut at the width.
void PrintReport(Run& run, const std::vector<std::string>& PIECES) {
  const std::string HEAD = ReportHead();
  const std::size_t WIDTH = ReportWidth();
  std::string LINE;
  const auto EndLine = [&] {
    run.con.printLine(HEAD + LINE);
    LINE.clear();
  };
  for (std::string_view PIECE : PIECES) {
    if (!LINE.empty() && LINE.size() + 1 + PIECE.size() > WIDTH) EndLine();
    for (; PIECE.size() > WIDTH; PIECE.remove_prefix(WIDTH)) {
      LINE = PIECE.substr(0, WIDTH);
      EndLine();
    }
    if (!LINE.empty()) LINE += ' ';
    LINE += PIECE;
  }
  if (!LINE.empty()) EndLine();
}

// A reason as pieces of a report: whole where a line holds it, else word by word, so that a long
// one (a lock file's, with the file's path) breaks between its words and not inside one.
std::vector<std::string> ReasonPieces(const std::string& REASON) {
  if (REASON.size() <= ReportWidth()) return {REASON};
  std::vector<std::string> WORDS;
  for (std::size_t START = 0; START < REASON.size();) {
    const std::size_t END = std::min(REASON.find(' ', START), REASON.size());
    if (END > START) WORDS.push_back(REASON.substr(START, END - START));
    START = END + 1;
  }
  return WORDS;
}

// Which device COMn stood for, why it did not open, and what names another one.
void ShowOpenFailure(Run& run, int COMPORT) {
  const console::Console::SerialOpenFailure& failure = run.con.serialOpenFailure();
  const std::string COM = "COM" + std::to_string(COMPORT);
  std::vector<std::string> PIECES = {COM + " is", failure.device + ":"};
  for (std::string& WORD : ReasonPieces(failure.reason + ".")) PIECES.push_back(std::move(WORD));
  PrintReport(run, PIECES);
  PrintReport(run, {"Set " + failure.variable + " to use another device as " + COM + "."});
}

// The configuration word with the curve bit set (CFGHI$ + CFGLO$) written, then the capability
// byte read. The bit was set only to probe the instrument: whatever the outcome, the instrument
// gets its word back as first read (R, in upper case as every word written) while the line
// still takes it, and a window closed meanwhile does not leave the instrument in Morvane mode.
// The byte counts only while COMERR = 0.
std::string ProbeCapability(Run& run, const std::string& R) {
  auto& S = run.S;
  const console::Console::FinishBeforeEnding probe(run.con);
  WriteConfigurationWord(run, S.CFGHI_S + S.CFGLO_S);
  if (S.COMERR != 0) return {};
  DelayTicks(run, WAITTICKS);
  const auto PutWordBack = [&] {
    DelayTicks(run, WAITTICKS);
    WriteConfigurationWord(run, R);
  };
  const std::string G = ReadMeterBytes(run, 1, S.CAPADDR_S, PutWordBack);
  if (S.COMERR != 0) return {};
  PutWordBack();
  return G;
}

}  // namespace

void EstablishCommunications(Run& run) {
  auto& S = run.S;
  auto& con = run.con;
  ShowSettings(run);
  const int COMPORT = AskComPort(run);
  con.printLine();
  con.printLine(MARGIN_S + "--- Wait while establishing communications ---");
  con.printLine();

  con.close(METERPORT);
  OpenPortGuarded(run, METERPORT, COMPORT);
  if (S.COMERR != 0) {
    con.beep();
    con.printLine(MARGIN_S + "***** Unable to open communications");
    ShowOpenFailure(run, COMPORT);
    ReturnToMenu(run);
    return;
  }

  // A reply is taken for the instrument's answer only from one that does not send by itself:
  // an instrument that does would answer the word's read with a reading.
  if (UnaskedLineHeard(run)) {
    ContinuousOutputError(run);
    return;
  }
  SendCommandA1(run);
  if (S.COMERR != 0) return;
  DelayTicks(run, 10);
  const std::string R = ReadMeterWords(run, 1, S.CFGADDR_S, ReplyDigits::Hexadecimal);
  if (S.COMERR != 0) return;
  DelayTicks(run, WAITTICKS);

  // Set the curve bit, then look for the same bit in the capability byte.
  int16_t MASK = 1;
  if (!IsFiveDigitMeter(S)) {
    MASK = 4;
    S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE & 247);
  }
  S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE | MASK);
  S.CFGHI_S = TwoHexDigits(S.CFGBYTE);
  const std::string G = ProbeCapability(run, R);
  if (S.COMERR != 0) return;
  if ((HexDigitsValue(G) & MASK) == 0) {
    con.beep();
    con.print(MARGIN_S + "***** The " + S.METER_S + " is not an Extended ");
    con.printLine(IsFiveDigitMeter(S) ? "Meter." : "Counter.");
    con.printLine(MARGIN_S + "***** It does not have Morvane capability.");
    con.close(METERPORT);
    S.COMERR = 98;
    HitAnyKey(run);
    return;
  }

  S.COMOK = 1;
  con.printLine(MARGIN_S + "<<<  Communications Established  >>>");
  con.printLine();
  DelayTicks(run, WAITTICKS);
}

}  // namespace morvane
