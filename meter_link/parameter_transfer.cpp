// Loading and verifying the parameter lines: A1, line 2 and line 1 written, then read back in
// the same order. Every address of a parameter block is here.
#include "meter_link/parameter_transfer.h"

#include <string>

#include "console/console.h"
#include "console/finish_before_ending.h"
#include "meter_link/meter_link.h"

namespace morvane {
namespace {

// The instrument addresses that receive line 2 and line 1 of the parameter file.
struct ParameterAddresses {
  const char* PRMADDR2;
  const char* PRMADDR1;
};

ParameterAddresses AddressesOf(CurveSlot slot) {
  return slot == CurveSlot::Two ? ParameterAddresses{"FF", "EA"} : ParameterAddresses{"69", "54"};
}

// A1, then line 2 and line 1, each followed by the wait for its line end. A window closed
// meanwhile ends the run only once both lines are out, so the instrument never holds a new
// line 2 with an old line 1. A frame the port does not take ends the transfer (the
// communications error has been reported, COMERR = 99).
void TransferParameters(Run& run, const ParameterAddresses& to) {
  const console::Console::FinishBeforeEnding wholeTransfer(run.con);
  SendCommandA1(run);
  if (run.S.COMERR != 0) return;
  DelayTicks(run, 10);
  WriteMeterWords(run, to.PRMADDR2, run.S.PRMLINE2_S);
  if (run.S.COMERR != 0) return;
  WaitForLineEnd(run);
  WriteMeterWords(run, to.PRMADDR1, run.S.PRMLINE1_S);
  if (run.S.COMERR != 0) return;
  WaitForLineEnd(run);
}

// Line 2 is read back first, line 1 only when line 2 came back equal; true when both did.
bool ReadBackParameters(Run& run, const ParameterAddresses& from) {
  if (!ReadBackMeterWords(run, 21, from.PRMADDR2, run.S.PRMLINE2_S.str())) return false;
  WaitForLineEnd(run);
  return ReadBackMeterWords(run, 21, from.PRMADDR1, run.S.PRMLINE1_S.str());
}

}  // namespace

// Only a transfer that went out whole is claimed as sent and verified; a failed one ends in the
// same failure lines as a failed verification.
void LoadParameters(Run& run, CurveSlot slot) {
  auto& S = run.S;
  auto& con = run.con;
  const ParameterAddresses addresses = AddressesOf(slot);
  con.printLine();
  con.printLine(MARGIN_S + "<<< Sending data to " + S.METER_S + " >>>");
  TransferParameters(run, addresses);
  bool VERIFIED = false;
  if (S.COMERR == 0) {
    con.printLine();
    con.printLine(MARGIN_S + "<<< Data sent >>>");
    con.printLine();
    con.printLine(MARGIN_S + "<<< Verifying reception >>>");
    VERIFIED = ReadBackParameters(run, addresses);
  }

  con.printLine();
  if (VERIFIED) {
    con.printLine(MARGIN_S + "<<< Data properly received and stored in " + S.METER_S + " >>>");
  } else {
    const std::string MW = S.METERTYPE_S == "C" ? "Coun" : "Me";
    con.beep();
    con.printLine(MARGIN_S + "***** Verify failed. Data most likely not received by " + MW + "ter. Check the");
    con.printLine(MARGIN_S + "***** " + MW + "ter communications settings and the cabling and try again.");
  }
}

}  // namespace morvane
