// The numeric fields of a text line: runs of "+", "-", "." and "0" to "9", numbered from 1.
// The one field split behind the raw-table reader, the translation and the fit's reading of the
// translated table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// True for the characters a numeric field is made of: "+", "-", "." and "0" to "9".
bool IsNumericChar(char c);

// Where one field stands in its line: 0-based, `end` is the character after its last one.
struct FieldSpan {
  size_t begin;
  size_t end;
};

// Every field of the line, from the left; the end of the line closes the last one.
std::vector<FieldSpan> NumericFieldSpans(std::string_view TXT_S);

// The field positions kept from one line to the next by the readers of the derived check file
// and the translated table: a line with fewer fields leaves the positions of its missing fields
// as the last line that had them set them. Positions count from 1; FEND is the character after
// the field. Only fields 1 to 10 are recorded; an eleventh and later field is passed over.
struct FieldPositions {
  static constexpr int LAST_FIELD = 10;
  std::array<int32_t, LAST_FIELD + 1> FSTART{}, FEND{};

  // Records the fields of one line (the end of the line closes the last field).
  void Scan(std::string_view TXT_S);
  // Characters FSTART(F) to FEND(F) - 1 of the line, cut where the line ends; the empty text
  // for a field no line has had yet, or one outside 1 to 10.
  std::string Field(std::string_view TXT_S, int F) const;
};

}  // namespace morvane
