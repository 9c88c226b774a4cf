// The meter link: timing, command framing, transfers, set-up and mode switches of the serial
// line to the instrument. Outcomes go to COMERR and COMOK; the port is file number 3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// The file number the serial port is open under.
inline constexpr int METERPORT = 3;

// Timing and framing.
float ReadTicks(Run& run);                     // low 16 bits of the tick counter, 0..65535
void DelayTicks(Run& run, float TICKS);        // a pause of 0.055 s per tick
void FlushInput(Run& run);                     // drops waiting bytes, for at most 40 ticks
void SendCommand(Run& run, std::string_view BODY);  // "*1" + BODY + CR, after FlushInput
std::string ReadReply(Run& run);               // the first reply line other than "52", or ""
void WaitForLineEnd(Run& run);                 // until a CR and an LF came, or 40 quiet ticks

// Word and byte transfers. A read of the wrong length runs the communications error:
// message, port closed, COMOK = 0, COMERR = 99, a key; the read then returns "".
void SendCommandA1(Run& run);
std::string ReadMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS);
void WriteMeterWords(Run& run, std::string_view ADDRESS, std::string_view DATA);
std::string ReadMeterBytes(Run& run, int16_t COUNT, std::string_view ADDRESS);

// Link set-up with the capability test, and the two mode switches.
void EstablishCommunications(Run& run);
void SetMorvaneMode(Run& run);
void SetLinearMode(Run& run);

}  // namespace morvane
