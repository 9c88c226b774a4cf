// The simulated instrument: frame parsing, word and byte memory, scripted answers.
// Counts follow the link's count characters (1..9, then A = 10 ... U = 30).
#include "tests/meter_link/simulated_instrument.h"

#include <cctype>
#include <cstdio>

namespace morvane::linktest {
namespace {

// Digits give their own value and any other character is taken as a letter past '9': 'A' (65)
// gives 65 - 55 = 10, and 'L' (76) gives 21, the count of an 84-character read.
int CountOf(char c) { return c >= '1' && c <= '9' ? c - '0' : c - 55; }

// Reads at most two hexadecimal digits, so "1F" gives 31; when sscanf matches nothing, value stays
// 0 and address 0 is used.
int AddressOf(std::string_view text) {
  unsigned value = 0;
  std::sscanf(std::string(text).c_str(), "%2x", &value);
  return static_cast<int>(value);
}

}  // namespace

void SimulatedInstrument::setWords(int address, std::string_view hexWords) {
  // Takes four characters per word from `address` upward and drops a trailing piece shorter than
  // four; "4A07" at 0x15 sets only word 0x15, replacing what it held.
  for (std::size_t i = 0; i + 4 <= hexWords.size(); i += 4) {
    words_[address + static_cast<int>(i / 4)] = std::string(hexWords.substr(i, 4));
  }
}

std::string SimulatedInstrument::words(int address, int count) const {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const auto found = words_.find(address + i);
    // An address never set reads as "0000", so a read always yields count * 4 characters.
    text += found == words_.end() ? "0000" : found->second;
  }
  return text;
}

void SimulatedInstrument::setBytes(int address, std::string_view hexBytes) {
  // Same layout as setWords, two characters per byte; an odd last character is dropped.
  for (std::size_t i = 0; i + 2 <= hexBytes.size(); i += 2) {
    bytes_[address + static_cast<int>(i / 2)] = std::string(hexBytes.substr(i, 2));
  }
}

Answer SimulatedInstrument::receive(uint8_t byte) {
  // Every byte, CR included, is logged first, so `received` holds even the bytes of a frame that a
  // callback ended early.
  received.push_back(static_cast<char>(byte));
  if (byte != '\r') {
    pending_.push_back(static_cast<char>(byte));
    if (byteArrived) byteArrived(pending_);
    return {};
  }
  const std::string frame = pending_ + '\r';
  pending_.clear();
  frames.push_back(frame);
  if (frameArrived) frameArrived(frame);
  // The normal answer is worked out before the script is consulted, so a W frame updates memory
  // even when its answer is replaced; a scripted nullopt pops one entry and keeps this answer.
  Answer normal = answerFrame(frame);
  if (scripted.empty()) return normal;
  const std::optional<Answer> replacement = scripted.front();
  scripted.pop_front();
  return replacement ? *replacement : normal;
}

Answer SimulatedInstrument::answerFrame(const std::string& frame) {
  // A frame shorter than 4 or not starting "*1" gets silence; the body lies between "*1" and the
  // CR, so "*1X115\r" gives "X115": command X, count '1', address "15" (0x15).
  if (frame.size() < 4 || frame.compare(0, 2, "*1") != 0) return {};
  const std::string body = frame.substr(2, frame.size() - 3);
  if (body == "A1") return answerToA1;
  if (body.size() < 4) return {};
  const int count = CountOf(body[1]);
  const int address = AddressOf(body.substr(2, 2));
  switch (body[0]) {
    case 'X': {
      std::string data = words(address, count);
      // Only word reads honour lowerCaseReplies; the byte read below answers as stored.
      if (lowerCaseReplies) {
        for (char& c : data) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      return {{replyAfterTicks, readPrefix + data + lineEnd}};
    }
    case 'G': {
      std::string data;
      for (int i = 0; i < count; ++i) {
        const auto found = bytes_.find(address + i);
        data += found == bytes_.end() ? "00" : found->second;
      }
      return {{replyAfterTicks, readPrefix + data + lineEnd}};
    }
    case 'W':
      // What follows the 2-digit address is stored as words from that address; the count character
      // plays no part in a write.
      if (!ignoreWrites) setWords(address, body.substr(4));
      return answerToWrite;
    default:
      return {};
  }
}

}  // namespace morvane::linktest
