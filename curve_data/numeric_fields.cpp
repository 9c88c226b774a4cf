// The numeric fields of a text line: splitting a line into its runs of number characters.
// One scanner serves both the fresh per-line split and the position table kept across lines.
#include "curve_data/numeric_fields.h"

#include <vector>

namespace morvane {

namespace {

struct Span {
  size_t start;  // 1-based position of the first character
  size_t end;    // 1-based position of the character after the last
};

// Every field of the line, as if one space were appended to close the last one.
std::vector<Span> FieldSpans(std::string_view TXT_S) {
  std::vector<Span> spans;
  bool open = false;
  for (size_t p = 1; p <= TXT_S.size() + 1; ++p) {
    const bool numeric = p <= TXT_S.size() && IsNumericChar(TXT_S[p - 1]);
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

}  // namespace

bool IsNumericChar(char c) {
  return c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9');
}

std::string NumericField(std::string_view TXT_S, int F) {
  const std::vector<Span> spans = FieldSpans(TXT_S);
  if (F < 1 || static_cast<size_t>(F) > spans.size()) return {};
  const Span& s = spans[F - 1];
  return std::string(TXT_S.substr(s.start - 1, s.end - s.start));
}

void FieldPositions::Scan(std::string_view TXT_S) {
  const std::vector<Span> spans = FieldSpans(TXT_S);
  for (size_t F = 1; F <= spans.size() && F <= LAST_FIELD; ++F) {
    FSTART[F] = static_cast<int32_t>(spans[F - 1].start);
    FEND[F] = static_cast<int32_t>(spans[F - 1].end);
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
