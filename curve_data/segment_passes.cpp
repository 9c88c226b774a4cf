// The passes of the segment optimization: table build, search, curvature scale, jump test,
// per-segment curvature values and their bounds, until the segments fit the instrument.
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "console/console.h"
#include "curve_data/segment_state.h"
#include "shared/prompts.h"
#include "shared/step_messages.h"

namespace morvane {

namespace {

constexpr float SHORTEST_NSEG = 5;  // 20 segments of at most 2^4 samples cannot reach sample 512

using Row = std::vector<console::TemplateValue>;

std::string Plain(double value) {
  std::string text = console::ShortText(value);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

void PrintRow(Run& run, std::string_view tmpl, const Row& row) {
  run.con.printUsing(tmpl, row);
  run.con.newLine();
}

}  // namespace

bool StorableDK(long double DK) { return DK >= 1 && DK <= LARGEST_DK && DK == std::floor(DK); }

// The curvature scale from the spread of the segments' curvature values: the smallest DK
// (counting down from an estimate) at which the rescaled values still spread less than 250.
// The count starts where it can first stop; an overflow box there lets it go on as before.
void NEWDK(Run& run, SegmentState& L) {
  if (L.DKFORCED > 0) {
    L.DK = L.DKFORCED;
    return;
  }
  if (run.S.N != SEGMENTS) {
    L.DK = L.DK + 3;
    return;
  }
  L.DMIN = 99999;
  L.DMAX = -99999;
  for (int n = 1; n <= SEGMENTS; ++n) {
    if (L.SEGD[n] < static_cast<float>(L.DMIN)) L.DMIN = L.SEGD[n];
    if (L.SEGD[n] > static_cast<float>(L.DMAX)) L.DMAX = L.SEGD[n];
  }
  const double RANGE = L.DMAX - L.DMIN;
  if (RANGE <= 255 && static_cast<float>(L.OLDDK) < L.DKLIMIT) L.DKLIMIT = static_cast<float>(L.OLDDK);
  L.DK = std::floor(RANGE * L.DK / 220 + 1);
  L.DK = DownwardSearchStart(L);
  while (L.DK != 0 && !run.con.stepFailed()) {
    L.DMIN = 99999;
    L.DMAX = -99999;
    for (int n = 1; n <= SEGMENTS; ++n) {
      const double rescaled = run.con.roundToInt16Checked(L.OLDDK * static_cast<double>(L.SEGD[n]) / L.DK);
      if (rescaled < L.DMIN) L.DMIN = rescaled;
      if (rescaled > L.DMAX) L.DMAX = rescaled;
    }
    if (L.DMAX - L.DMIN >= 250) break;
    L.DK = L.DK - 1;
  }
  L.DK = L.DK + 1;
  if (static_cast<float>(L.DK) >= L.DKLIMIT) L.DK = L.DKLIMIT;
  if (L.DK != L.OLDDK) L.DKCHANGED = 1;
}

void MIDDARRAY(Run& run, SegmentState& L) {
  BuildErrorTables(L, run.S.T);
  run.con.locate(run.con.row(), 1);
  run.con.close(1);
  run.con.close(2);
}

namespace {

void ListSweep(Run& run, const SegmentState& L) {
  console::Console& con = run.con;
  con.printLine("  N    I    K   K-I    T(K)      T8ERR      NEXTLERR    D1");
  for (int n = 1; n <= run.S.N; ++n) {
    const std::array<console::TemplateValue, 8> row{console::Extended(n),
                                                    console::Extended(L.SEGSTART[n]),
                                                    console::Extended(L.SEGEND[n]),
                                                    console::Extended(L.SEGEND[n] - L.SEGSTART[n]),
                                                    console::Extended(run.S.T[Ix(L.SEGEND[n])]),
                                                    console::Extended(L.SEGERR[n]),
                                                    console::Extended(L.NEXTLERR[n]),
                                                    console::Extended(L.SEGD[n])};
    con.printUsing("###  ###  ###  ###  ######.#  ####.#####  ####.#####  #####", row);
    con.newLine();
  }
}

// The criterion can rise no further while the sweeps give more than 20 segments; the passes
// go on as after any failed search. The key wait keeps the message on the screen, where the
// diagnostic listing would scroll it away at once.
void ReportGivingUp(Run& run, const SegmentState& L) {
  run.con.beep();
  run.con.printLine(MARGIN_S + "***** Even at the error criterion" + console::ShortText(L.EC2) +
                    " a sweep gives more than 20 segments;");
  run.con.printLine(MARGIN_S + "***** the segment search gives up.");
  HitAnyKey(run);
}

}  // namespace

void MLOOP(Run& run, SegmentState& L) {
  console::Console& con = run.con;
  const bool diagnostic = run.S.DEBUGMODE == 1;
  L.sweepCriteria.clear();
  for (;;) {
    if (L.EC == GIVE_UP) return;
    L.EC2 = L.EC;
    L.sweepCriteria.push_back(L.EC2);
    if (diagnostic) {
      con.print("ERROR CRITERIA = ");
      con.print(L.EC2);
      con.newLine();
    }
    Sweep(L, run.S.N);
    if (diagnostic && L.SKIPPAUSE == 0) ListSweep(run, L);
    const SweepDecision decision = Decide(L, run.S.N);
    if (decision == SweepDecision::GiveUp) ReportGivingUp(run, L);
    if (decision != SweepDecision::NextSweep) {
      if (decision == SweepDecision::Halve) SPLIT(L, run.S.N);
      L.SKIPPAUSE = 0;
      return;
    }
    if (diagnostic && L.SKIPPAUSE == 0) {
      con.print("NEW E = ");
      con.print(L.EC);
      con.print("   HIT ANY KEY TO CONTINUE");
      con.newLine();
      run.S.KEY_S = GetKey(run);
      if (run.S.KEY_S == "&") L.SKIPPAUSE = 1;
    }
  }
}

void DOPT(Run& run, SegmentState& L) {
  const bool diagnostic = run.S.DEBUGMODE == 1;
  if (diagnostic) {
    run.con.printLine("Find D values other than mid-segment to minimize error");
    run.con.printLine(" N    I    K   K-I    T(K)      T8ERR    J8ERR    D8     D1");
  }
  for (run.S.N = 1; run.S.N <= SEGMENTS; ++run.S.N) {
    OptimizeCurvature(L, run.S.T, run.S.N);
    if (diagnostic) {
      PrintRow(run, "###  ###  ###  ###  ######.#  ####.#####  ####  #####  #####",
               {console::Extended(run.S.N), console::Extended(L.I0), console::Extended(L.I1),
                console::Extended(L.I1 - static_cast<float>(L.I0)), console::Extended(run.S.T[Ix(L.I1)]),
                console::Extended(L.T8ERR), console::Extended(L.J8ERR), console::Extended(L.D8BEST),
                console::Extended(L.DMID)});
    }
  }
}

void PRTAB(Run& run, const SegmentState& L) {
  run.con.printLine(" N    I    K   K-I    T(K)      T8ERR       D1");
  for (int i = 1; i <= run.S.N; ++i) {
    PrintRow(run, "###  ###  ###  ###  ######.#  ####.#####  #####",
             {console::Extended(i), console::Extended(L.SEGSTART[i]), console::Extended(L.SEGEND[i]),
              console::Extended(L.SEGEND[i] - L.SEGSTART[i]), console::Extended(run.S.T[Ix(L.SEGEND[i])]),
              console::Extended(L.SEGERR[i]), console::Extended(L.SEGD[i])});
  }
}

namespace {

// Diagnostic mode: the DK to repeat the pass with, or "" to go on. Only a whole number from
// 1 to 127 can be stored in the parameter words; anything else, an answer that is not wholly
// a number included, is asked again.
std::string AskRepeatDK(Run& run) {
  console::Console& con = run.con;
  for (;;) {
    con.print("DO NOT REPEAT PREVIOUS CALC (CR) OR REPEAT USING DK = ");
    con.print("? ");
    run.S.KEY_S = con.readLine(console::AnswerKind::Text);
    if (run.S.KEY_S.empty()) return run.S.KEY_S;
    const std::optional<console::Extended> DK = console::TypedNumber(run.S.KEY_S);
    if (DK && StorableDK(*DK)) return run.S.KEY_S;
    con.beep();
    con.printLine("***** DK must be a whole number from 1 to 127");
  }
}

// The curvature-scale decision; true when a new pass is to start with the DK now set.
bool NewPassForDK(Run& run, SegmentState& L) {
  const bool diagnostic = run.S.DEBUGMODE == 1;
  if (!diagnostic && L.DKCHANGED == 1) return false;
  L.OLDDK = L.DK;
  NEWDK(run, L);
  std::string answer;
  if (diagnostic) {
    PrintRow(run, "CALC'D NEW DK. OLD VALUE WAS ###   NEW VALUE IS ###",
             {console::Extended(L.OLDDK), console::Extended(L.DK)});
    answer = AskRepeatDK(run);
    run.con.clearScreen();
  } else if (L.DK != L.OLDDK) {
    answer = console::ShortText(L.DK);
  }
  if (answer.empty()) return false;
  L.DK = static_cast<double>(console::TextToNumber(answer));
  return true;
}

// A table the instrument cannot take is retried with the next larger curvature scale, which
// scales every curvature value down; the scale then stays.
void RetryWithLargerDK(Run& run, SegmentState& L, std::string_view diagnosticTemplate) {
  L.DK = L.DK + 1;
  L.DKLIMIT = static_cast<float>(L.DK);
  L.DKFORCED = static_cast<float>(L.DK);
  if (run.S.DEBUGMODE == 1) {
    PrintRow(run, diagnosticTemplate, {console::Extended(L.DK)});
    HitAnyKey(run);
    run.con.clearScreen();
  }
}

// The passes cannot end with segments the instrument can take: say why and write nothing,
// so an earlier simulation or parameter file stays as it was.
void ReportStop(Run& run, SegmentState& L, PassStop stop) {
  L.stop = stop;
  const std::string noFiles = "***** No simulation or parameter file was written.";
  switch (stop) {
    case PassStop::None:
      return;
    case PassStop::CurvatureScale:
      return AbandonStep(run, {"***** The curve bends too sharply for the " + run.S.METER_S + ": its curvature",
                               "***** scale would have to be 128 or more.", noFiles});
    case PassStop::Steepness:
      return AbandonStep(run, {"***** The curve rises or falls too steeply for 20 segments.", noFiles});
    case PassStop::PassLimit:
      return AbandonStep(run, {"***** No segments within the " + run.S.METER_S + "'s limits were found in " +
                                   std::to_string(L.maxPasses) + " passes.",
                               noFiles});
    case PassStop::PointBeyondWords: {
      const int16_t I = PointBeyondWords(run.S);
      return AbandonStep(run, {"***** The reading of point " + std::to_string(I) + ", " + Plain(run.S.Y[I]) +
                                   ", lies beyond the range",
                               "***** 0000 to FFFF of the " + run.S.METER_S + "'s segment boundary values,",
                               "***** so no parameters can show it.", noFiles});
    }
  }
}

}  // namespace

// The pass control's values as a call of the optimization starts them.
void StartPassControl(SegmentState& L) {
  L.DK = 1;
  L.NSEG = 8;
  L.DKLIMIT = 10000;
  L.DKCHANGED = 0;
  L.DKFORCED = 0;
}

void RunPasses(Run& run, SegmentState& L, bool afterTrdrRead) {
  console::Console& con = run.con;
  const bool diagnostic = run.S.DEBUGMODE == 1;
  if (!afterTrdrRead) StartPassControl(L);
  bool buildTables = !afterTrdrRead;
  // The first platform error (a TRDR file, a curvature value out of range, the simulation
  // file) ends the optimization: nothing after it is computed or written.
  for (;; buildTables = true) {
    if (con.stepFailed()) return;
    if (buildTables) {
      if (L.DK > LARGEST_DK) return ReportStop(run, L, PassStop::CurvatureScale);
      if (++L.passes > L.maxPasses) return ReportStop(run, L, PassStop::PassLimit);
      MIDDARRAY(run, L);
      if (diagnostic) {
        con.print("ENTER NAME OF TRDR FILE TO WRITE MIDDARRAY (USE TESTTDn) > ");
        L.FILENAME_S = con.readLine(console::AnswerKind::Text);
        WriteTrdrFile(run, L);
        if (con.stepFailed()) return;
      }
    }
    con.newLine();
    con.printLine(MARGIN_S + "<<< Wait while analyzing data >>>");
    L.EC = 5;
    L.ECLOWERED = 0;
    L.ECRAISED = 0;
    L.SKIPPAUSE = 0;
    MLOOP(run, L);
    if (diagnostic) PRTAB(run, L);
    if (NewPassForDK(run, L)) continue;
    if (con.stepFailed()) return;
    // A search that gave up reaches this point when the scale decision was skipped or kept
    // a forced scale; its segments do not reach sample 512, so it is retried like a failed
    // bounds check.
    if (run.S.N != SEGMENTS) {
      RetryWithLargerDK(run, L, "SEARCH FAILED, DK INCREASED TO ### AND NEW PASS");
      continue;
    }
    if (JumpFound(L, run.S.T)) {
      if (L.NSEG - 1 < SHORTEST_NSEG) return ReportStop(run, L, PassStop::Steepness);
      L.NSEG = L.NSEG - 1;
      continue;
    }
    DOPT(run, L);
    if (!CurvatureFits(L)) {
      RetryWithLargerDK(run, L, "DA OUTSIDE ALLOWABLE BOUNDS, DK INCREASED TO ### AND NEW PASS");
      continue;
    }
    // Only diagnostic mode can get here with a scale that was never built into a pass.
    if (L.DK > LARGEST_DK) return ReportStop(run, L, PassStop::CurvatureScale);
    // A boundary value held at 0000 or FFFF would bend the meter's segment away from the
    // simulated one. Where the curve leaves that range (beyond the points, or overshooting
    // between them) it is held at the limit, and the passes start again on what the words hold.
    if (!BoundariesStorable(L, run.S.T)) {
      if (PointBeyondWords(run.S) != 0) return ReportStop(run, L, PassStop::PointBeyondWords);
      HoldCurveWithinWords(run.S.T);
      StartPassControl(L);
      continue;
    }
    con.newLine();
    con.printLine(MARGIN_S + "<<< Done >>>");
    SIM(run, L);
    if (con.stepFailed()) return;
    con.newLine();
    con.printLine(MARGIN_S + "--- Wait while formatting parameters ---");
    PRM(run, L);
    return;
  }
}

}  // namespace morvane
