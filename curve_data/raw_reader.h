// The raw-input-table reader's helpers: text-encoding detection and the byte and UTF-16 readers.
// All of them work on data-file number 1; ReadRawFile itself is declared in curve_data.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/shared_state.h"

namespace morvane {

// The longest line the raw-table reader holds, in characters. A table's lines are far shorter;
// a file that is no table, one without line ends above all, is refused at once, not read whole.
inline constexpr size_t LONGEST_LINE = 65536;

// ENC8BIT, ENCUTF16LE, ENCUTF16BE or ENCUTF8BOM; -1 for a file shorter than 16 bytes or one
// that cannot be opened. File 1 is closed on return.
int16_t DetectTextEncoding(Run& run, std::string_view FILE_S);

// The next byte of file 1 (0 to 255), or -1 once the file has ended.
int16_t ReadByte(Run& run);

// The next UTF-16 code unit of file 1 (big-endian when ENC is ENCUTF16BE, else little-endian),
// 0 to 65535; -1 when a byte is missing.
int32_t ReadCodeUnit(Run& run, int16_t ENC);

}  // namespace morvane
