// Whole numbers with a point as thousands separator, told from decimals by the order their column
// runs in.
#include "curve_data/thousands_points.h"

#include <algorithm>
#include <string_view>
#include <utility>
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

// A column's values at the points judged, in its two readings: with every point a decimal point,
// and with a point in a point-grouped number a thousands separator.
struct ColumnReadings {
  std::vector<double> written, thousands;

  void Add(std::string_view text) {
    const double value = static_cast<double>(console::TextToNumber(text));
    written.push_back(value);
    thousands.push_back(IsPointGrouped(text) ? 1000 * value : value);
  }
};

// The values rise all along the keys' order, or fall all along it, equal neighbours allowed;
// points with equal keys may stand in either order.
bool RunsInOrder(const std::vector<double>& keys, const std::vector<double>& values) {
  const auto runsOneWay = [&](double direction) {
    std::vector<std::pair<double, double>> points;
    for (size_t k = 0; k < keys.size(); ++k) points.emplace_back(keys[k], direction * values[k]);
    std::sort(points.begin(), points.end());
    return std::is_sorted(points.begin(), points.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; });
  };
  return runsOneWay(1) || runsOneWay(-1);
}

enum class InOrder { Written, AsThousands, Undecided };

// Which of the column's readings runs in order along the points' order, where only one does. The
// order itself is read the same way: written by `keys.written`, as thousands by `keys.thousands`.
InOrder ReadingInOrder(const ColumnReadings& keys, const ColumnReadings& column) {
  const bool written = RunsInOrder(keys.written, column.written);
  const bool thousands = RunsInOrder(keys.thousands, column.thousands);
  if (written == thousands) return InOrder::Undecided;
  return written ? InOrder::Written : InOrder::AsThousands;
}

}  // namespace

int ThousandsPointIndex(const std::array<std::string, MAXPTS + 1>& column,
                        const std::array<std::string, MAXPTS + 1>& other,
                        const std::array<bool, MAXPTS + 1>& semicolons, int N) {
  int firstGrouped = 0;
  bool whole = false;
  ColumnReadings readings, otherReadings, fileOrder;
  for (int i = 1; i <= N; ++i) {
    const std::string& text = column[static_cast<size_t>(i)];
    if (!semicolons[static_cast<size_t>(i)]) continue;
    const double value = static_cast<double>(console::TextToNumber(text));
    if (IsPointGrouped(text)) {
      if (firstGrouped == 0) firstGrouped = i;
    } else if (IsWhole(text) && value > -1000 && value < 1000) {
      whole = true;
    } else {
      return 0;
    }
    readings.Add(text);
    otherReadings.Add(other[static_cast<size_t>(i)]);
    fileOrder.written.push_back(static_cast<double>(i));
  }
  if (firstGrouped == 0 || !whole) return 0;
  fileOrder.thousands = fileOrder.written;
  // The curve does not follow the order of the lines, which the analysis sorts: points added at
  // the end of a table stand out of it. Where the other column's order tells the readings apart,
  // it outweighs the lines'.
  InOrder shown = ReadingInOrder(otherReadings, readings);
  if (shown == InOrder::Undecided) shown = ReadingInOrder(fileOrder, readings);
  return shown == InOrder::AsThousands ? firstGrouped : 0;
}

}  // namespace morvane
