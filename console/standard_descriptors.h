// Descriptors 0, 1 and 2 kept taken for the whole run, also where the program was started with
// one of them closed.
#pragma once

namespace console {

// Takes each of descriptors 0, 1 and 2 that is closed with one that can be neither read nor
// written, so that it fails as the closed one did (EBADF), while nothing opened later (an output
// file, the serial port, a watch on the signals) gets its number and then receives the screens or
// the messages meant for standard error. Call it first in main, before anything is opened.
void HoldStandardDescriptors();

}  // namespace console
