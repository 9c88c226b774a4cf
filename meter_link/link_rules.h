// The small rules of the meter link that need no port: count characters, the wrap rule of the
// receive waits, hexadecimal digits of a reply, what a line is, the bounds on a chatty instrument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// A receive wait ends after this many ticks with no byte waiting.
inline constexpr float QUIETTICKS = 40;
// An instrument that never falls quiet: a reply or a line-end wait stops reading once this
// many ticks (30 s, many times the longest reply) have passed since it began.
inline constexpr float LONGESTRECEIVETICKS = 546;
// Before its first command the set-up listens this long (5.5 s) for a line the instrument sends
// by itself, and as long again after a first one for the second that tells a stream: longer than
// the slowest continuous output of the instruments, a line every 5 s.
inline constexpr float LISTENTICKS = 100;
// A line without an end keeps only its last characters. Every rule that judges a reply looks
// at no more than its last 120, so the cut changes no outcome; it only bounds the memory.
inline constexpr std::size_t LONGESTLINE = 256;

// The count of a frame: 1..9 as the digits, 10..30 as the letters A..U.
char CountCharacter(int16_t n);

// Ticks from T0 to T on the 16-bit reading; a reading below T0 has wrapped.
float TicksSince(float T0, float T);
// The elapsed-time rule: true once T (wrap counted) is at or past T0 + 40.
bool QuietTimeUp(float T0, float T);

// The value of the hexadecimal digits at the start of `text` (either case); reading stops at
// the first other character, and no digit gives 0.
int16_t HexDigitsValue(std::string_view text);
// True when every character is a hexadecimal digit (either case).
bool AllHexDigits(std::string_view text);
// Two upper-case hexadecimal digits of a byte value, with a leading 0 below 16.
std::string TwoHexDigits(int16_t value);
// True when the texts are of one length and agree at every position: hexadecimal digits by
// their value (a and A alike), every other character as itself.
bool SameWords(std::string_view a, std::string_view b);

// True when the line holds the frame start "*1", which no reply holds: the program's own
// frame, which a two-wire line sends back as it goes out, perhaps behind the end of the frame
// before it.
bool IsOwnFrame(std::string_view LINE);
// A line that comes before the reply and is no reply: a "52" line; an empty one (line feeds
// alone: the CR LF that answers the last write, come late); the program's own frame.
bool IsNotAReply(std::string_view LINE);

// Appends a byte to a line, keeping only its last LONGESTLINE characters.
void AppendToLine(std::string& line, char byte);

// Where a line stands among what the instrument sends.
enum class LinePlace {
  Listen,       // the set-up's listen: no command has been sent
  BeforeReply,  // a reply awaited
  RunningOn,    // a reply awaited, and a line ended by LF alone has already run on into it
  AfterReply,   // the reply taken: what follows it
};
enum class LineEnd { CR, LF };
// What a line is to the link.
enum class LineKind {
  Reply,     // the reply: ended by CR before it, and none of the kinds below
  RunsOn,    // the first line ended by LF alone before the reply: the reply line runs on through it
  PassOver,  // dropped: an empty line, a "52" line however it ends
  OwnFrame,  // dropped: the program's own frame sent back; a reply taken before it was no reply
  Unasked,   // no command asked for it: an instrument that sends by itself
};
// The one judgement of a line, line by line in the order they came. LINE is the line's text
// without its end; before the reply, the reply line so far: any line that ran on into it with its
// LF, then this one. An LF that follows no text (the LF of a CR LF) ends no line and is not judged.
// Two lines ended by LF alone before the reply came unasked, as does any line after it but an
// empty one, "52" or the own frame; in the listen, every line with text came unasked.
LineKind ClassifyLine(LinePlace PLACE, std::string_view LINE, LineEnd END);
// True when a reply line holds two lines: one ended by LF alone that ran on into it, and text
// after that LF.
bool HoldsTwoLines(std::string_view REPLY);

}  // namespace morvane
