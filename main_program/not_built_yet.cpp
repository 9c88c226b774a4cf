// Stand-ins for steps whose code is still to come. Each says so plainly and abandons the
// flow (the send reports a link failure), so a run never takes a missing step for success.
#include "console/console.h"
#include "curve_data/curve_data.h"
#include "main_program/flows.h"
#include "main_program/prompts.h"
#include "meter_link/meter_link.h"

namespace morvane {

namespace {

void ReportNotBuiltYet(Run& run) {
  run.con.beep();
  run.con.printLine(run.S.MARGIN_S + "***** not built yet");
  run.S.KEY_S = GetKey(run);
}

void Abandon(Run& run) {
  ReportNotBuiltYet(run);
  run.S.BASEFILE_S.clear();
}

}  // namespace

void FitCurve(Run& run) { Abandon(run); }
void StoreCurveParameters(Run& run) { Abandon(run); }
void SendParameters(Run& run) {
  ReportNotBuiltYet(run);
  run.S.COMERR = 99;
}
void SetMorvaneMode(Run& run) { Abandon(run); }
void SetLinearMode(Run& run) { Abandon(run); }
void PlotData(Run& run) { Abandon(run); }

}  // namespace morvane
