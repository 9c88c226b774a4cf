// Speed of the raw-table reader on files that are no table: a gigabyte without a line end is
// refused after the longest line the reader holds, not read whole.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "console/headless.h"
#include "curve_data/curve_data.h"
#include "shared/shared_state.h"
#include "tests/support/scratch_directory.h"

namespace {

// Digits, then zeros up to a gigabyte: a sparse file, so it takes no disk.
void WriteGigabyteWithoutLineEnds(const std::string& name) {
  std::ofstream(name, std::ios::binary) << "1 2 3 4 5 6 7 8 9";
  std::filesystem::resize_file(name, std::uintmax_t{1} << 30);
}

void RawReaderOnAGigabyteWithoutLineEnds(benchmark::State& state) {
  ScratchDirectory scratch;
  WriteGigabyteWithoutLineEnds("huge.raw");
  for (auto _ : state) {
    console::HeadlessConsole h;
    morvane::SharedState S;
    morvane::Run run{S, h.con};
    morvane::ReadRawFile(run, "huge.raw", 1, 2);
    if (S.LONGLINE != 1) state.SkipWithError("the first line was not refused as too long");
  }
}
BENCHMARK(RawReaderOnAGigabyteWithoutLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace
