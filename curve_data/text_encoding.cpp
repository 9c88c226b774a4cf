// Text-encoding detection of a table file: byte-order marks, then where the first line end
// falls in a byte pair. Also the byte and UTF-16 code-unit readers of file 1.
#include <array>
#include <optional>

#include "console/console.h"
#include "curve_data/raw_reader.h"
#include "shared/guarded_open.h"

namespace morvane {

namespace {

constexpr int BLOCK_SIZE = 16;

// Entries 1 to 16 hold the bytes of one block; entry 0 is not used.
using Block = std::array<int16_t, BLOCK_SIZE + 1>;

// Reads up to 16 bytes of file 1 into entries 1, 2, ...; gives how many it read.
int ReadBlock(Run& run, Block& block) {
  int count = 0;
  while (count < BLOCK_SIZE) {
    const int16_t byte = ReadByte(run);
    if (byte == -1) break;
    block[++count] = byte;
  }
  return count;
}

bool IsLineEnd(int16_t byte) { return byte == 13 || byte == 10; }

// The first byte pair (1,2), (3,4), ... of the first `count` bytes that tells the encoding
// by where its CR or LF lies; nothing when no pair does.
std::optional<int16_t> DecideByPairs(const Block& block, int count) {
  for (int P = 1; P < count; P += 2) {
    const int16_t first = block[P];
    const int16_t second = block[P + 1];
    if (first == 0 && IsLineEnd(second)) return ENCUTF16BE;
    if (second == 0 && IsLineEnd(first)) return ENCUTF16LE;
    if (IsLineEnd(first) || IsLineEnd(second)) return ENC8BIT;
  }
  return std::nullopt;
}

std::optional<int16_t> DecideByMark(const Block& block) {
  if (block[1] == 0xFF && block[2] == 0xFE) return ENCUTF16LE;
  if (block[1] == 0xFE && block[2] == 0xFF) return ENCUTF16BE;
  if (block[1] == 0xEF && block[2] == 0xBB && block[3] == 0xBF) return ENCUTF8BOM;
  return std::nullopt;
}

// Scans block after block until a pair decides; a file without CR or LF is 8-bit text. So is
// one with no line end in the bytes that would hold the longest line the reader takes, in
// either encoding: its first line is refused whichever it is, and the rest is never read.
int16_t DecideByLineEnds(Run& run, Block& block) {
  int count = BLOCK_SIZE;
  for (size_t scanned = BLOCK_SIZE;; scanned += BLOCK_SIZE) {
    if (const std::optional<int16_t> found = DecideByPairs(block, count)) return *found;
    if (count < BLOCK_SIZE || scanned >= 2 * (LONGEST_LINE + 1)) return ENC8BIT;
    count = ReadBlock(run, block);
    if (count < BLOCK_SIZE) {
      if (count <= 1) return ENC8BIT;
      count -= count % 2;  // an odd last byte has no partner
    }
  }
}

}  // namespace

int16_t ReadByte(Run& run) {
  const std::optional<uint8_t> byte = run.con.readByte(1);
  if (!byte) return -1;
  return *byte;
}

int32_t ReadCodeUnit(Run& run, int16_t ENC) {
  const int16_t first = ReadByte(run);
  if (first == -1) return -1;
  const int16_t second = ReadByte(run);
  if (second == -1) return -1;
  const bool bigEndian = ENC == ENCUTF16BE;
  const int32_t high = bigEndian ? first : second;
  const int32_t low = bigEndian ? second : first;
  return high << 8 | low;
}

int16_t DetectTextEncoding(Run& run, std::string_view FILE_S) {
  run.con.close(1);
  OpenGuarded(run, 1, FILE_S, console::FileMode::Binary);
  if (run.S.ERRFLAG != 0) return -1;

  int16_t result = -1;
  Block block{};
  if (ReadBlock(run, block) == BLOCK_SIZE) {
    const std::optional<int16_t> marked = DecideByMark(block);
    result = marked ? *marked : DecideByLineEnds(run, block);
  }
  run.con.close(1);
  return result;
}

}  // namespace morvane
