// The link's time base: the 16-bit tick reading and the tick-counted pauses.
// The console hands over the counter's low 16 bits in one reading, so no carry can tear it.
#include "console/console.h"
#include "meter_link/meter_link.h"

namespace morvane {

float ReadTicks(Run& run) {
  return static_cast<float>(run.con.ticks16());
}

// 0.055 s a tick, not 1/18.2 s: 40 ticks pause 2.2 s and 10 ticks 0.55 s.
void DelayTicks(Run& run, float TICKS) {
  run.con.pause(0.055 * static_cast<double>(TICKS));
}

}  // namespace morvane
