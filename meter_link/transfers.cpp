// Word and byte transfers: the A1 command, word reads and writes, byte reads, and the one
// communications error a read of the wrong length ends in.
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

// Reports the failure, takes the link down (port closed, COMOK = 0) and waits for a key.
void CommunicationsError(Run& run) {
  run.con.beep();
  run.con.printLine();
  run.con.printLine(run.S.MARGIN_S + "***** Communications error. Check serial cable and try again.");
  run.con.close(METERPORT);
  run.S.COMOK = 0;
  run.S.COMERR = 99;
  HitAnyKey(run);
}

}  // namespace

void SendCommandA1(Run& run) {
  SendCommand(run, "A1");
}

// A longer reply keeps its last 4 characters a word; the characters are not examined.
std::string ReadMeterWords(Run& run, int16_t COUNT, std::string_view ADDRESS) {
  const int16_t n = ClampedReadCount(COUNT);
  SendCommand(run, "X" + std::string(1, CountCharacter(n)) + std::string(ADDRESS));
  std::string R = ReadReply(run);
  const std::size_t WANTED = 4 * static_cast<std::size_t>(n);
  if (R.size() < WANTED) {
    CommunicationsError(run);
    return {};
  }
  R.erase(0, R.size() - WANTED);
  run.S.CFGHI_S = R.substr(0, 2);
  run.S.CFGLO_S = R.substr(R.size() - 2);
  run.S.CFGBYTE = HexDigitsValue(run.S.CFGHI_S);
  return R;
}

// Nothing is sent for data shorter than half a word; more than 30 words send the first 30.
void WriteMeterWords(Run& run, std::string_view ADDRESS, std::string_view DATA) {
  const int16_t n = WordsInData(DATA.size());
  if (n == 0) return;
  SendCommand(run, "W" + std::string(1, CountCharacter(n)) + std::string(ADDRESS) +
                       std::string(DATA.substr(0, 4 * static_cast<std::size_t>(n))));
}

// The reply must hold exactly 2 characters a byte.
std::string ReadMeterBytes(Run& run, int16_t COUNT, std::string_view ADDRESS) {
  const int16_t n = ClampedReadCount(COUNT);
  SendCommand(run, "G" + std::string(1, CountCharacter(n)) + std::string(ADDRESS));
  std::string R = ReadReply(run);
  if (R.size() != 2 * static_cast<std::size_t>(n)) {
    CommunicationsError(run);
    return {};
  }
  return R;
}

}  // namespace morvane
