// Where the curvature scale's downward search can first stop, found without trying every
// DK on the way: from a huge estimate, one DK at a time would take seconds.
#include <algorithm>
#include <cmath>
#include <optional>

#include "console/numbers.h"
#include "curve_data/segment_state.h"

namespace morvane {

namespace {

// A value rescaled as the downward search rescales it; empty where it leaves the 16-bit range.
using Rescaled = std::optional<int16_t>;

Rescaled RescaledAt(double scaled, double DK) { return console::CheckedRoundToInt16(scaled / DK); }

// The largest DK below `DK` at which `scaled` rescales differently, 0 when there is none.
// The rescaled value only moves away from the one at `DK` as DK falls, so the DKs that
// keep it form one run down from `DK`, and a bisection finds where the run ends.
double LastChangeBelow(double scaled, double DK) {
  const Rescaled here = RescaledAt(scaled, DK);
  if (RescaledAt(scaled, 1) == here) return 0;
  double changed = 1, same = DK;
  while (same - changed > 1) {
    const double middle = std::floor((changed + same) / 2);
    (RescaledAt(scaled, middle) == here ? same : changed) = middle;
  }
  return changed;
}

// Whole numbers up to 2^53 are exact in double precision, so the search can step through them.
constexpr double LARGEST_STEPPED_DK = 9007199254740992.0;

}  // namespace

// Dividing by a positive DK and rounding keep the order of the values, so the largest and the
// smallest rescaled value are those of the largest and the smallest OLDDK x SEGD(n), and the
// spread, and any departure from the 16-bit range, can only change where one of those two
// changes. Jumping from change to change passes only DKs at which the search would go on.
double DownwardSearchStart(const SegmentState& L) {
  double DK = L.DK;
  if (!(DK >= 1 && DK <= LARGEST_STEPPED_DK)) return DK;
  double highest = L.OLDDK * static_cast<double>(L.SEGD[1]);
  double lowest = highest;
  for (int n = 2; n <= SEGMENTS; ++n) {
    const double scaled = L.OLDDK * static_cast<double>(L.SEGD[n]);
    highest = std::max(highest, scaled);
    lowest = std::min(lowest, scaled);
  }
  for (;;) {
    const Rescaled high = RescaledAt(highest, DK);
    const Rescaled low = RescaledAt(lowest, DK);
    if (!high || !low || *high - *low >= 250) return DK;
    const double next = std::max(LastChangeBelow(highest, DK), LastChangeBelow(lowest, DK));
    if (next == 0) return 1;
    DK = next;
  }
}

}  // namespace morvane
