// The numeric fields of a text line: splitting a line into its runs of number characters.
// One scanner serves the raw table's readings and the position table kept across lines.
#include "curve_data/numeric_fields.h"

#include "curve_data/table_characters.h"

namespace morvane {

// A byte is the ASCII or Latin-1 character of its code; none above 127 is a digit, sign or point.
bool IsNumericChar(char c) {
  const CharacterClass kind = ClassOf(static_cast<unsigned char>(c));
  return kind == CharacterClass::Digit || kind == CharacterClass::Sign || kind == CharacterClass::Point;
}

std::vector<FieldSpan> NumericFieldSpans(std::string_view TXT_S) {
  std::vector<FieldSpan> spans;
  bool open = false;
  for (size_t p = 0; p <= TXT_S.size(); ++p) {
    const bool numeric = p < TXT_S.size() && IsNumericChar(TXT_S[p]);
    if (numeric && !open) {
      spans.push_back({p, 0});
      open = true;
    } else if (!numeric && open) {
      spans.back().end = p;
      open = false;
    }
  }
  return spans;
}

void FieldPositions::Scan(std::string_view TXT_S) {
  const std::vector<FieldSpan> spans = NumericFieldSpans(TXT_S);
  for (size_t F = 1; F <= spans.size() && F <= LAST_FIELD; ++F) {
    FSTART[F] = static_cast<int32_t>(spans[F - 1].begin + 1);
    FEND[F] = static_cast<int32_t>(spans[F - 1].end + 1);
  }
}

std::string FieldPositions::Field(std::string_view TXT_S, int F) const {
  if (F < 1 || F > LAST_FIELD || FSTART[F] < 1) return {};
  const size_t start = static_cast<size_t>(FSTART[F]);
  if (start > TXT_S.size()) return {};
  const size_t length = FEND[F] > FSTART[F] ? static_cast<size_t>(FEND[F] - FSTART[F]) : 0;
  return std::string(TXT_S.substr(start - 1, length));
}

}  // namespace morvane
