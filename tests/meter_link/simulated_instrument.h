// A simulated panel instrument for the link's tests: it understands the meter command frames,
// answers from a word and byte memory, and records every byte it receives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::linktest {

// Bytes the instrument sends, `afterTicks` ticks after the frame that caused them ended.
struct Chunk {
  double afterTicks = 0;
  std::string bytes;
};
using Answer = std::vector<Chunk>;

class SimulatedInstrument {
 public:
  // Memory: consecutive 4-digit words, or 2-digit bytes, from a (hexadecimal) address.
  void setWords(int address, std::string_view hexWords);
  std::string words(int address, int count) const;
  void setBytes(int address, std::string_view hexBytes);

  // How reads are answered: the prefix (for instance "52\r" lines) and the line end after the
  // data, each reply `replyAfterTicks` after its command.
  std::string readPrefix;
  std::string lineEnd = "\r\n";
  double replyAfterTicks = 0;
  // What follows an "A1" and a "W" command.
  Answer answerToA1;
  Answer answerToWrite = {{0, "\r\n"}};
  // A write that leaves memory unchanged, as from an instrument that did not take it.
  bool ignoreWrites = false;
  // Words read back with their hexadecimal letters in lower case, as some instruments answer.
  bool lowerCaseReplies = false;
  // Answers of the next frames, in order: an Answer replaces the normal one (an empty one is
  // silence), nothing keeps it. Memory still takes the writes.
  std::deque<std::optional<Answer>> scripted;

  // Called with each complete frame as it arrives, before it is answered (a test closes the
  // window there, as a user could at any moment).
  std::function<void(const std::string& frame)> frameArrived;
  // Called with the frame so far as each byte before its CR arrives (a close in mid-frame).
  std::function<void(const std::string& partial)> byteArrived;

  // Every byte received, and each complete frame ("*1" ... CR) as received.
  std::string received;
  std::vector<std::string> frames;

  // One byte off the line; the answer when it completes a frame, else nothing.
  Answer receive(uint8_t byte);

 private:
  Answer answerFrame(const std::string& frame);

  std::string pending_;
  std::map<int, std::string> words_;
  std::map<int, std::string> bytes_;
};

}  // namespace morvane::linktest
