// Whole numbers with a point as thousands separator, told from decimals by the column they stand in.
#include "curve_data/thousands_points.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "console/numbers.h"
#include "curve_data/digit_texts.h"

namespace morvane {

namespace {

// [+-]d{1,3}.ddd, the first digit not 0: a whole number from 1000 to 999999 with its thousands
// marked by a point, or a decimal with three places.
bool IsPointGrouped(std::string_view text) {
  text = Unsigned(text);
  const size_t point = text.find('.');
  if (point == std::string_view::npos || point < 1 || point > 3 || text[0] == '0') return false;
  return AllDigits(text.substr(0, point)) && text.size() == point + 4 && AllDigits(text.substr(point + 1));
}

bool IsWhole(std::string_view text) { return !Unsigned(text).empty() && AllDigits(Unsigned(text)); }

// Rising or falling all along, equal neighbours allowed.
bool Monotonic(const std::vector<double>& values) {
  const auto rising = std::is_sorted(values.begin(), values.end());
  const auto falling = std::is_sorted(values.rbegin(), values.rend());
  return rising || falling;
}

}  // namespace

int ThousandsPointIndex(const std::array<std::string, MAXPTS + 1>& column,
                        const std::array<bool, MAXPTS + 1>& semicolons, int N) {
  int firstGrouped = 0;
  bool whole = false;
  std::vector<double> asWritten, asThousands;
  for (int i = 1; i <= N; ++i) {
    const std::string& text = column[static_cast<size_t>(i)];
    if (!semicolons[static_cast<size_t>(i)]) continue;
    const double value = static_cast<double>(console::TextToNumber(text));
    if (IsPointGrouped(text)) {
      if (firstGrouped == 0) firstGrouped = i;
      asThousands.push_back(1000 * value);
    } else if (IsWhole(text) && value > -1000 && value < 1000) {
      whole = true;
      asThousands.push_back(value);
    } else {
      return 0;
    }
    asWritten.push_back(value);
  }
  if (firstGrouped == 0 || !whole || Monotonic(asWritten) || !Monotonic(asThousands)) return 0;
  return firstGrouped;
}

}  // namespace morvane
