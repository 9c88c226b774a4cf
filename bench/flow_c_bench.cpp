// Speed of flow C on a full table of 240 points, keys answered at once: the whole flow from the
// start-up to Q with every file written, and its computing steps and segment optimization alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/headless.h"
#include "curve_data/curve_data.h"
#include "main_program/flows.h"
#include "main_program/start_up.h"
#include "shared/shared_state.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// A horizontal cylindrical tank of 2 m diameter and 5 m length: level transmitter current
// from 4 to 20 mA (X) against the litres it holds (Y), 240 points.
void WriteTankTable(const std::string& name) {
  std::ofstream out(name, std::ios::binary);
  out << "mA\tlitres\r\n";
  for (int i = 0; i < 240; ++i) {
    const double mA = 4 + 16.0 * i / 239;
    const double h = (mA - 4) / 16 * 2;  // level in m, radius 1 m
    const double litres = 5000 * (std::acos(1 - h) - (1 - h) * std::sqrt(2 * h - h * h));
    char line[64];
    std::snprintf(line, sizeof line, "%.4f\t%.0f\r\n", mA, litres);
    out << line;
  }
}

void SetUpAsAfterStartUp(morvane::SharedState& S) {
  morvane::SetInstrument(S, "D");
  S.BASEFILE_S = "tank";
  S.XCOL = 1;
  S.YCOL = 2;
}

// Decimal point, calibration, and a key at each of the simulation's eleven pages.
std::vector<std::string> Answers() {
  std::vector<std::string> keys = {"1", "4", "4000", "20", "20000"};
  keys.insert(keys.end(), 11, "{SPACE}");
  return keys;
}

// The whole program: start-up, menu C, the flow with its five files, N to the send and mode
// questions, then Q and the closing key.
void WholeFlowCFromTheMenu(benchmark::State& state) {
  ScratchDirectory scratch;
  WriteTankTable("tank.raw");
  std::vector<std::string> keys = {"D", "C", "tank"};
  for (const std::string& answer : Answers()) keys.push_back(answer);
  keys.insert(keys.end(), {"N", "N", "Q", "{SPACE}"});
  for (auto _ : state) {
    fs::remove("tank.prm");  // else the check below would find the last round's file
    console::HeadlessConsole h(keys);
    const std::optional<int> exitCode = h.runToEnd([&] { morvane::MainProgram(h.con); });
    if (exitCode != 0 || h.scriptRanOut() || !fs::exists("tank.prm"))
      state.SkipWithError("flow C did not run to the program's end");
  }
}
BENCHMARK(WholeFlowCFromTheMenu)->Unit(benchmark::kMillisecond);

// The computing steps from the decimal-point answer to the parameter file, without start-up,
// menu and questions.
void FlowCOnA240PointTable(benchmark::State& state) {
  ScratchDirectory scratch;
  WriteTankTable("tank.raw");
  for (auto _ : state) {
    fs::remove("tank.prm");  // else the check below would find the last round's file
    console::HeadlessConsole h(Answers());
    morvane::SharedState S;
    SetUpAsAfterStartUp(S);
    morvane::Run run{S, h.con};
    h.runToEnd([&] {
      for (void (*step)(morvane::Run&) :
           {morvane::PrepareRawData, morvane::AskTranslation, morvane::FitCurve, morvane::OptimizeSegments}) {
        step(run);
        if (S.BASEFILE_S.empty()) return;
      }
    });
    if (h.scriptRanOut() || !fs::exists("tank.prm")) state.SkipWithError("flow C did not reach the parameter file");
  }
}
BENCHMARK(FlowCOnA240PointTable)->Unit(benchmark::kMillisecond);

// The segment optimization alone, from the fit file the flow wrote.
void SegmentOptimizationOfA240PointTable(benchmark::State& state) {
  ScratchDirectory scratch;
  WriteTankTable("tank.raw");
  morvane::SharedState prepared;
  {
    console::HeadlessConsole h(Answers());
    SetUpAsAfterStartUp(prepared);
    morvane::Run run{prepared, h.con};
    h.runToEnd([&] {
      morvane::PrepareRawData(run);
      morvane::AskTranslation(run);
      morvane::FitCurve(run);
    });
  }
  for (auto _ : state) {
    console::HeadlessConsole h(std::vector<std::string>(11, "{SPACE}"));
    morvane::SharedState S = prepared;
    morvane::Run run{S, h.con};
    h.runToEnd([&] { morvane::OptimizeSegments(run); });
    if (h.scriptRanOut() || S.BASEFILE_S.empty()) state.SkipWithError("the optimization did not finish");
  }
}
BENCHMARK(SegmentOptimizationOfA240PointTable)->Unit(benchmark::kMillisecond);

}  // namespace
