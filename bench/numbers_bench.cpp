// Speed of the number rules on the lines the curve computation writes most: the fit file's
// 769 sample lines, the short text of translated X values and reading numbers back.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "console/numbers.h"

namespace {

void FitFileSampleLines(benchmark::State& state) {
  for (auto _ : state) {
    for (int k = 0; k <= 768; ++k) {
      const std::array<console::TemplateValue, 3> values = {
          console::Extended{static_cast<float>(k)}, console::Extended{128.0f * static_cast<float>(k)},
          console::Extended{static_cast<float>(k) * 97.3125f - 1234.567f}};
      benchmark::DoNotOptimize(console::FormatTemplate("###  ###### ############.#### ", values));
    }
  }
}
BENCHMARK(FitFileSampleLines);

void ShortTextOfDoubles(benchmark::State& state) {
  double value = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::ShortText(value));
    value = value * 1.0001 + 0.37;
  }
}
BENCHMARK(ShortTextOfDoubles);

void ReadingNumbers(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::TextToNumber("        1234.5677"));
    benchmark::DoNotOptimize(console::TextToNumber(" 12345.678901234567"));
  }
}
BENCHMARK(ReadingNumbers);

}  // namespace
