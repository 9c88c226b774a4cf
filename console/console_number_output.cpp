// The Console's operations that go through the number rules: numbers printed on the screen,
// number items read from files, the checked 16-bit rounding.
#include "console/console_state.h"

namespace console {

void Console::print(float value) { print(ShortText(value) + " "); }

void Console::print(double value) { print(ShortText(value) + " "); }

void Console::print(int32_t value) { print(ShortText(value) + " "); }

void Console::printUsing(std::string_view tmpl, std::span<const TemplateValue> values) {
  print(FormatTemplate(tmpl, values));
}

Extended Console::inputNumber(int number, std::source_location where) {
  return TextToNumber(inputItem(number, where));
}

int16_t Console::roundToInt16Checked(Extended value, std::source_location where) {
  if (const std::optional<int16_t> rounded = CheckedRoundToInt16(value)) return *rounded;
  raise(error::Overflow, where);
  return 0;
}

}  // namespace console
