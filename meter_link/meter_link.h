// The meter link: timing, command framing, transfers, set-up and mode switches of the serial
// line to the instrument. Outcomes go to COMERR and COMOK; the port is file number 3. The
// parameter load, with its addresses and order, is in parameter_transfer.h.
#pragma once

#include <cstdint>
#include <functional>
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
// "*1" + BODY + CR, after FlushInput. The first byte the port does not take ends the frame and
// runs the communications error; false then.
bool SendCommand(Run& run, std::string_view BODY);
// The first reply line, or "": "52" lines, empty lines and the program's own frames sent back
// are passed over, and one line ended by LF alone before it runs on into it. UNASKEDLINE = 1
// when a whole line came after it, or a second line ended by LF alone came before it; the read
// ends at that line. Where the bytes fall into batches changes no outcome. A run asked to end
// stops the read one quiet time later at the latest.
std::string ReadReply(Run& run);
void WaitForLineEnd(Run& run);                 // until a CR and an LF came, or 40 quiet ticks
// Listens LISTENTICKS with no command sent, and as long again after a first whole line; true at
// a second one (an instrument sending by itself). A single line, such as a power-on banner, is
// no stream.
bool UnaskedLineHeard(Run& run);

// Word and byte transfers. A read of the wrong length, or a frame the port does not take, runs
// the communications error: message, port closed, COMOK = 0, COMERR = 99, a key; a read then
// returns "". A read whose reply a line followed unasked (an instrument sending its readings by
// itself) runs the same error, with lines naming the setting that stops the sending; its reply
// is never taken. Callers enter with COMERR = 0 and stop when it is no longer 0.
void CommunicationsError(Run& run);
// The same error with the lines that tell an instrument sending by itself and name the setting
// that stops it.
void ContinuousOutputError(Run& run);
void SendCommandA1(Run& run);

// What a word read's reply must hold besides its length: anything, when it is only compared
// (a read-back); only hexadecimal digits, and from one line, when it is written back or taken as
// a number, so that no word built from a noisy line or picked from two reaches the instrument.
// A reply line that a line ended by LF alone ran into is two lines: an instrument sending by itself.
enum class ReplyDigits { Any, Hexadecimal };
// An accepted reply also leaves its first two and last two characters in CFGHI$ and CFGLO$, and
// the value of the first two in CFGBYTE: read at CFGADDR$, the configuration word's halves, on
// which the set-up and the mode switches build the word they write back.
std::string ReadMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS, ReplyDigits DIGITS);
// A read-back: true when the words read at ADDRESS equal SENT, hexadecimal digits by their value
// (an instrument may answer in lower case), whatever line follows them. Another reply of the
// length asked for is false with nothing reported; any other fails as ReadMeterWords's does.
bool ReadBackMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS, std::string_view SENT);
void WriteMeterWords(Run& run, std::string_view ADDRESS, std::string_view DATA);
// Writes one configuration word to CFGADDR$ in upper case, the form of every frame, whatever
// case it was read in.
void WriteConfigurationWord(Run& run, std::string_view WORD);
// A byte is always taken as a number: its reply must be hexadecimal digits. On a failed reply,
// `beforeLinkDown` runs first, while the port is still open (to undo a change the caller made).
std::string ReadMeterBytes(Run& run, int16_t COUNT, std::string_view ADDRESS,
                           const std::function<void()>& beforeLinkDown);

// Link set-up with the capability test, and the two mode switches.
void EstablishCommunications(Run& run);
void SetMorvaneMode(Run& run);
void SetLinearMode(Run& run);

}  // namespace morvane
