// Word and byte transfers: the A1 command, word reads and writes, byte reads, and the one
// communications error a failed reply, an instrument sending by itself or a dead line ends in.
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "meter_link/link_rules.h"
#include "meter_link/meter_link.h"
#include "shared/prompts.h"

namespace morvane {
namespace {

// Counts outside 1..30 read one word or byte.
int16_t ClampedReadCount(int16_t COUNT) {
  return COUNT < 1 || COUNT > 30 ? int16_t{1} : COUNT;
}

// The data length over 4, rounded to the nearest whole number with halves to even.
int16_t WordsInData(std::size_t length) {
  std::size_t words = length / 4;
  const std::size_t rest = length % 4;
  if (rest > 2 || (rest == 2 && words % 2 == 1)) ++words;
  return static_cast<int16_t>(words > 30 ? 30 : words);
}

// Port closed, COMOK = 0, COMERR = 99: the next link operation sets the link up afresh.
void TakeLinkDown(Run& run) {
  run.con.close(METERPORT);
  run.S.COMOK = 0;
  run.S.COMERR = 99;
}

// The one report of a failed transfer: the message with the lines that name its cause, then
// the link taken down and a key. A run asked to end has cut its read short itself: the line is
// not blamed, the link only taken down.
void ReportLinkDown(Run& run, const std::vector<std::string>& CAUSE) {
  if (run.con.closeRequested()) return TakeLinkDown(run);
  run.con.beep();
  run.con.printLine();
  run.con.printLine(MARGIN_S + "***** Communications error. Check serial cable and try again.");
  for (const std::string& line : CAUSE) run.con.printLine(MARGIN_S + "***** " + line);
  TakeLinkDown(run);
  HitAnyKey(run);
}

}  // namespace

void CommunicationsError(Run& run) { ReportLinkDown(run, {}); }

// The setting named is the one the set-up screen asks for: sending by itself is the
// instrument's own serial setting, and nothing this program sends turns it off.
void ContinuousOutputError(Run& run) {
  ReportLinkDown(run, {"The " + run.S.METER_S + " sends readings by itself (continuous output).",
                       "Set SEr 2 in its MENU: right-hand digit 1 with no decimal point."});
}

namespace {

// A reply that a line followed UNASKED tells an instrument sending by itself; any other failed
// reply is a communications error.
void ReplyFailed(Run& run, bool UNASKED) {
  if (UNASKED) {
    ContinuousOutputError(run);
  } else {
    CommunicationsError(run);
  }
}

// A word read's reply: its last 4 characters a word, kept from a longer one.
struct WordsReply {
  std::string R;
  bool UNASKED = false;  // a line came unasked
  bool FITS = false;     // of the length asked for, and of the digits DIGITS asks for
};

// Sends the read of COUNT words and takes its reply; nullopt when the frame did not go out (the
// error has been reported). A reply taken for words (DIGITS Hexadecimal) must be one line: from
// two, picking the words would be a guess, so the line before them counts as unasked.
std::optional<WordsReply> AskForWords(Run& run, int16_t COUNT, std::string_view ADDRESS, ReplyDigits DIGITS) {
  const int16_t n = ClampedReadCount(COUNT);
  if (!SendCommand(run, "X" + std::string(1, CountCharacter(n)) + std::string(ADDRESS))) return std::nullopt;
  WordsReply reply{ReadReply(run)};
  const bool HEXADECIMAL = DIGITS == ReplyDigits::Hexadecimal;
  reply.UNASKED = run.S.UNASKEDLINE != 0 || (HEXADECIMAL && HoldsTwoLines(reply.R));
  const std::size_t WANTED = 4 * static_cast<std::size_t>(n);
  if (reply.R.size() >= WANTED) reply.R.erase(0, reply.R.size() - WANTED);
  reply.FITS = reply.R.size() == WANTED && (!HEXADECIMAL || AllHexDigits(reply.R));
  return reply;
}

}  // namespace

void SendCommandA1(Run& run) {
  SendCommand(run, "A1");
}

std::string ReadMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS, ReplyDigits DIGITS) {
  const std::optional<WordsReply> reply = AskForWords(run, COUNT, ADDRESS, DIGITS);
  if (!reply) return {};
  if (reply->UNASKED || !reply->FITS) {
    ReplyFailed(run, reply->UNASKED);
    return {};
  }
  const std::string& R = reply->R;
  run.S.CFGHI_S = R.substr(0, 2);
  run.S.CFGLO_S = R.substr(R.size() - 2);
  run.S.CFGBYTE = HexDigitsValue(run.S.CFGHI_S);
  return R;
}

// A reply equal to what was sent is the instrument's answer whatever line follows it: a line
// alone after it (a status, an overload) does not make the instrument one that sends by itself.
bool ReadBackMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS, std::string_view SENT) {
  const std::optional<WordsReply> reply = AskForWords(run, COUNT, ADDRESS, ReplyDigits::Any);
  if (!reply) return false;
  if (SameWords(reply->R, SENT)) return true;
  if (reply->UNASKED || !reply->FITS) ReplyFailed(run, reply->UNASKED);
  return false;
}

// Nothing is sent for data shorter than half a word; more than 30 words send the first 30.
void WriteMeterWords(Run& run, std::string_view ADDRESS, std::string_view DATA) {
  const int16_t n = WordsInData(DATA.size());
  if (n == 0) return;
  SendCommand(run, "W" + std::string(1, CountCharacter(n)) + std::string(ADDRESS) +
                       std::string(DATA.substr(0, 4 * static_cast<std::size_t>(n))));
}

// The reply must hold exactly 2 hexadecimal digits a byte, and no line may follow it unasked.
// A failure in `beforeLinkDown` has already been reported and taken the link down: it is not
// reported twice.
std::string ReadMeterBytes(Run& run, int16_t COUNT, std::string_view ADDRESS,
                           const std::function<void()>& beforeLinkDown) {
  const int16_t n = ClampedReadCount(COUNT);
  if (!SendCommand(run, "G" + std::string(1, CountCharacter(n)) + std::string(ADDRESS))) return {};
  std::string R = ReadReply(run);
  const bool UNASKED = run.S.UNASKEDLINE != 0;
  if (UNASKED || R.size() != 2 * static_cast<std::size_t>(n) || !AllHexDigits(R)) {
    beforeLinkDown();
    if (run.S.COMERR == 0) ReplyFailed(run, UNASKED);
    return {};
  }
  return R;
}

void WriteConfigurationWord(Run& run, std::string_view WORD) {
  WriteMeterWords(run, run.S.CFGADDR_S, UpperCased(std::string(WORD)));
}

}  // namespace morvane
