// Whole numbers written with a point as thousands separator (19.000 for 19000), as a German
// spreadsheet exports them between semicolons: where a table's column shows it.
#pragma once

#include <array>
#include <string>

#include "shared/shared_state.h"

namespace morvane {

// The first of points 1 to N whose reading in `column` the column shows to hold a point as
// thousands separator, or 0. Only points whose lines semicolons separate (`semicolons`) count,
// and the column shows it when all of them fit: each number with a point has one to three
// digits before it (not starting with 0) and exactly three after it, whole numbers below 1000
// without a point stand among them, and the column runs in order (rising or falling) only when
// its points are read as thousands separators (500, 1.250, 2.000 rises as 500, 1250, 2000).
// The order judged is the points' sorted by the `other` column, each reading sorted by the other
// column read the same way (0, 5, 10, 1.250, 2.500 with 0, 50, 100, 12, 25 rises as 0, 1.25, 2.5,
// 5, 10 along the other column, so its points are decimals); where that order tells the two
// readings apart neither way, the order of the lines is judged.
int ThousandsPointIndex(const std::array<std::string, MAXPTS + 1>& column,
                        const std::array<std::string, MAXPTS + 1>& other,
                        const std::array<bool, MAXPTS + 1>& semicolons, int N);

}  // namespace morvane
