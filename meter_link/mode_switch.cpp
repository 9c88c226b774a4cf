// The two mode switches: the configuration word read, its high byte changed, written back
// with the low byte as read. Neither confirms the change; a word that is not hexadecimal is
// never changed and written.
#include "console/console.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"

namespace morvane {
namespace {

// Clears the screen and brings the link up when it is down; false when that failed.
bool LinkReady(Run& run) {
  run.con.clearScreen();
  if (run.S.COMOK == 0) {
    EstablishCommunications(run);
    if (run.S.COMERR != 0) return false;
  }
  return true;
}

// The counter's curve: asked until the answer is exactly 1 or 2; it cannot be abandoned.
void AskCounterCurve(Run& run) {
  auto& S = run.S;
  for (;;) {
    run.con.printLine();
    run.con.print(MARGIN_S);
    run.con.print("Morvane 1 or Morvane 2 (2 only with VF board)? > ");
    S.KEY_S = run.con.readLine(console::AnswerKind::Text);
    if (S.KEY_S == "1" || S.KEY_S == "2") return;
    run.con.beep();
    run.con.printLine(MARGIN_S + "***** Expecting 1 or 2");
  }
}

void WriteConfigurationByte(Run& run) {
  run.S.CFGHI_S = TwoHexDigits(run.S.CFGBYTE);
  WriteConfigurationWord(run, run.S.CFGHI_S + run.S.CFGLO_S);
}

}  // namespace

// Meters clear bit 0; the counter clears bit 3 and keeps bit 2.
void SetLinearMode(Run& run) {
  auto& S = run.S;
  if (!LinkReady(run)) return;
  run.con.printLine();
  run.con.print(std::string(32, ' '));
  run.con.printLine("Set Linear Mode");
  run.con.printLine();
  run.con.printLine(MARGIN_S + "Wait while setting " + S.METER_S + " to Linear Mode");
  ReadMeterWords(run, 1, S.CFGADDR_S, ReplyDigits::Hexadecimal);
  if (S.COMERR != 0) return;
  DelayTicks(run, WAITTICKS);
  S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE & (IsFiveDigitMeter(S) ? 254 : 247));
  WriteConfigurationByte(run);
  if (S.COMERR != 0) return;
  WaitForLineEnd(run);
}

// Meters set bit 0; the counter clears bits 2 and 3, then sets 8 (curve 1) or 12 (curve 2).
// No line end is awaited: the next command's flush drops whatever the instrument answers.
void SetMorvaneMode(Run& run) {
  auto& S = run.S;
  if (!LinkReady(run)) return;
  run.con.printLine();
  run.con.printLine(std::string(29, ' ') + "Set Morvane Mode");
  run.con.printLine();
  run.con.printLine(MARGIN_S + "Wait while setting " + S.METER_S + " to Morvane mode");
  ReadMeterWords(run, 1, S.CFGADDR_S, ReplyDigits::Hexadecimal);
  if (S.COMERR != 0) return;
  if (IsFiveDigitMeter(S)) {
    S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE | 1);
  } else {
    S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE & 243);
    AskCounterCurve(run);
    S.CFGBYTE = static_cast<int16_t>(S.CFGBYTE | (S.KEY_S == "1" ? 8 : 12));
  }
  DelayTicks(run, WAITTICKS);
  WriteConfigurationByte(run);
}

}  // namespace morvane
