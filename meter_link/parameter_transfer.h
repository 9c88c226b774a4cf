// The parameter file into the instrument: the addresses its two lines go to, the order of the
// frames that carry them, and the read-back that verifies them.
#pragma once

#include "shared/shared_state.h"

namespace morvane {

// Where a parameter file goes. The DPM and the weight meter hold one curve (slot One); the
// counter holds curve 1 on its computer board (One) and curve 2 on its V-to-F converter board
// (Two).
enum class CurveSlot { One, Two };

// Loads PRMLINE2$ and then PRMLINE1$ (each 84 hexadecimal digits) into the slot, reads both back
// and shows on the screen how it went, from "<<< Sending data to ..." to the verdict. Needs the
// link up (COMOK = 1). COMERR is 99 after a frame the port did not take or a failed read, and
// otherwise stays 0: a read-back that differs is reported, not a link failure.
void LoadParameters(Run& run, CurveSlot slot);

}  // namespace morvane
