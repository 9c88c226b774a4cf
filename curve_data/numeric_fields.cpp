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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the character at 1-based position p is a comma with a digit on either side.
bool IsCommaBetweenDigits(std::string_view TXT_S, size_t p) {
  return TXT_S[p - 1] == ',' && p > 1 && p < TXT_S.size() && IsDigit(TXT_S[p - 2]) && IsDigit(TXT_S[p]);
}

// Every field of the line, as if one space were appended to close the last one; with
// `digitCommas`, a comma between two digits belongs to its field.
std::vector<Span> FieldSpans(std::string_view TXT_S, bool digitCommas) {
  std::vector<Span> spans;
  bool open = false;
  for (size_t p = 1; p <= TXT_S.size() + 1; ++p) {
    const bool numeric = p <= TXT_S.size() && (IsNumericChar(TXT_S[p - 1]) ||
                                               (digitCommas && IsCommaBetweenDigits(TXT_S, p)));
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

// Field F (from 1) of the spans, or the empty text when there are fewer.
std::string FieldText(std::string_view TXT_S, const std::vector<Span>& spans, int F) {
  if (F < 1 || static_cast<size_t>(F) > spans.size()) return {};
  const Span& s = spans[F - 1];
  return std::string(TXT_S.substr(s.start - 1, s.end - s.start));
}

// A line that separates its fields with tabs or semicolons, as spreadsheet exports do.
bool HasTabsOrSemicolons(std::string_view TXT_S) {
  return TXT_S.find_first_of("\t;") != std::string_view::npos;
}

}  // namespace

bool IsNumericChar(char c) {
  return c == '+' || c == '-' || c == '.' || IsDigit(c);
}

std::string NumericField(std::string_view TXT_S, int F) {
  return FieldText(TXT_S, FieldSpans(TXT_S, HasTabsOrSemicolons(TXT_S)), F);
}

void FieldPositions::Scan(std::string_view TXT_S) {
  const std::vector<Span> spans = FieldSpans(TXT_S, false);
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
