// The readings of a raw-table line. The numeric fields of the line are its runs; a number that a
// spreadsheet wrote in several runs (1.3975E+04, "19,000.0", 19 000,5) is joined back into one
// reading across the mark between its runs, and then read or kept as written.
#include "curve_data/table_readings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "curve_data/numeric_fields.h"

namespace morvane {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// The run without its leading "+" or "-".
std::string_view Unsigned(std::string_view run) {
  if (!run.empty() && (run[0] == '+' || run[0] == '-')) run.remove_prefix(1);
  return run;
}

// What separates the numbers of a line, which decides what a comma or a space between digits is.
enum class Separation { Commas, TabsOrSemicolons, Spaces };

// The numeric fields of a line, the gaps between them and the stretches inside double quotes.
class LineRuns {
 public:
  explicit LineRuns(std::string_view line) : line_(line), runs_(NumericFieldSpans(line)) {
    FindQuotedStretches();
  }

  size_t Count() const { return runs_.size(); }
  std::string_view Run(size_t i) const { return Text(runs_[i].begin, runs_[i].end); }
  // The characters between run i and run i + 1.
  std::string_view Gap(size_t i) const { return Text(runs_[i].end, runs_[i + 1].begin); }
  // Runs first to last with whatever stands between them.
  std::string_view Span(size_t first, size_t last) const { return Text(runs_[first].begin, runs_[last].end); }
  // Gap i lies inside one pair of double quotes, with the runs on either side of it.
  bool Quoted(size_t i) const { return stretch_[i] >= 0 && stretch_[i] == stretch_[i + 1]; }

 private:
  std::string_view Text(size_t begin, size_t end) const { return line_.substr(begin, end - begin); }

  // stretch_[i]: the number of the quoted stretch holding run i, or -1. Quotes pair up from the
  // left; a last quote without a partner quotes nothing.
  void FindQuotedStretches() {
    stretch_.assign(runs_.size(), -1);
    size_t open = line_.find('"');
    long number = 0;
    size_t i = 0;
    while (open != std::string_view::npos) {
      const size_t close = line_.find('"', open + 1);
      if (close == std::string_view::npos) break;
      for (; i < runs_.size() && runs_[i].begin < close; ++i) {
        if (runs_[i].begin > open) stretch_[i] = number;
      }
      ++number;
      open = line_.find('"', close + 1);
    }
  }

  std::string_view line_;
  std::vector<FieldSpan> runs_;
  std::vector<long> stretch_;
};

// A no-break space (8-bit, UTF-8, the narrow one too, and as UTF-16 characters read) or an
// apostrophe (straight, or the typographic one in 8-bit and UTF-8): never a field separator
// between two digits, always a thousands separator. A UTF-16 character above 255 reads as 127.
bool IsGroupMark(std::string_view gap) {
  static constexpr std::array<std::string_view, 7> marks = {
      "\xA0", "\x7F", "'", "\x92", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x99"};
  return std::find(marks.begin(), marks.end(), gap) != marks.end();
}

// [+-]digits[.digits] or [+-].digits: what stands before the E of an exponent form.
bool IsMantissa(std::string_view run) {
  run = Unsigned(run);
  const size_t point = run.find('.');
  const std::string_view whole = run.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : run.substr(point + 1);
  return AllDigits(whole) && AllDigits(fraction) && whole.size() + fraction.size() > 0;
}

// [+-]digits: what stands after the E of an exponent form.
bool IsExponent(std::string_view run) {
  run = Unsigned(run);
  return !run.empty() && AllDigits(run);
}

// Three digits, alone or before a decimal point: what follows a thousands separator.
bool IsGroupTail(std::string_view run) {
  return run.size() >= 3 && AllDigits(run.substr(0, 3)) && (run.size() == 3 || run[3] == '.');
}

// [+-] and one to three digits: what may stand before the first thousands separator.
bool IsGroupHead(std::string_view run) {
  run = Unsigned(run);
  return !run.empty() && run.size() <= 3 && AllDigits(run);
}

// [+-]d{1,3}(,ddd)+.d+ : the one quoted form whose commas can only be thousands separators.
bool IsCommaGroupedWithPoint(std::string_view text) {
  const size_t point = text.find('.');
  if (point == std::string_view::npos || point + 1 == text.size() || !AllDigits(text.substr(point + 1))) return false;
  std::string_view whole = text.substr(0, point);
  const size_t firstComma = whole.find(',');
  if (firstComma == std::string_view::npos || !IsGroupHead(whole.substr(0, firstComma))) return false;
  whole.remove_prefix(firstComma);
  while (!whole.empty()) {
    if (whole.size() < 4 || whole[0] != ',' || !AllDigits(whole.substr(1, 3))) return false;
    whole.remove_prefix(4);
  }
  return true;
}

// The exponent of an exponent form, or nothing when it lies beyond 99 either way.
std::optional<int> SmallExponent(std::string_view run) {
  const bool negative = run[0] == '-';
  run = Unsigned(run);
  run.remove_prefix(std::min(run.find_first_not_of('0'), run.size()));
  if (run.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : run) value = 10 * value + (c - '0');
  return negative ? -value : value;
}

// The mantissa shifted by the exponent, written as a spreadsheet writes the same value in a
// column wide enough for it: no exponent, no leading or trailing zeros, no sign on a zero.
std::string WrittenOut(std::string_view mantissa, int exponent) {
  const bool negative = mantissa[0] == '-';
  std::string digits;
  long point = -1;
  for (char c : mantissa) {
    if (c == '.') point = static_cast<long>(digits.size());
    if (IsDigit(c)) digits += c;
  }
  if (point < 0) point = static_cast<long>(digits.size());
  point += exponent;
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (static_cast<size_t>(point) > digits.size()) digits.append(static_cast<size_t>(point) - digits.size(), '0');
  std::string whole = digits.substr(0, static_cast<size_t>(point));
  std::string fraction = digits.substr(static_cast<size_t>(point));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  fraction.erase(std::min(fraction.find_last_not_of('0') + 1, fraction.size()));
  if (whole.empty() && fraction.empty()) return "0";
  return (negative ? "-" : "") + (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
}

// Runs first to last of the line, read as one number.
struct JoinedRuns {
  size_t first = 0, last = 0;
  bool marks = false;          // joined across a comma or a thousands separator
  bool groups = false;         // one of those was a thousands separator
  bool exponent = false;       // joined across the E of an exponent form; nothing joins after it
  bool quoted = true;          // every join lay inside quotes
  bool groupMayFollow = false; // the runs so far may stand before a thousands separator
};

class Joiner {
 public:
  // With no separation known yet, every comma between digits joins and spaces only inside
  // quotes: enough to see what separates the numbers.
  Joiner(const LineRuns& runs, std::optional<Separation> separation) : runs_(runs), separation_(separation) {
    if (separation_ == Separation::Spaces) FindGroupsEndingInADecimalComma();
  }

  std::vector<JoinedRuns> Numbers() const {
    std::vector<JoinedRuns> numbers;
    for (size_t i = 0; i < runs_.Count(); ++i) {
      if (!numbers.empty() && JoinNext(numbers.back())) continue;
      numbers.push_back({i, i});
      numbers.back().groupMayFollow = IsGroupHead(runs_.Run(i));
    }
    return numbers;
  }

 private:
  // Joins the run after `number` to it when the gap between them is part of one number.
  bool JoinNext(JoinedRuns& number) const {
    const size_t i = number.last;
    if (number.exponent) return false;
    const std::string_view gap = runs_.Gap(i), next = runs_.Run(i + 1);
    const bool quoted = runs_.Quoted(i);
    if ((gap == "E" || gap == "e") && IsMantissa(runs_.Run(i)) && IsExponent(next)) {
      number.exponent = true;
    } else if (gap == "," && IsDigit(runs_.Run(i).back()) && IsDigit(next[0]) && CommaJoins(quoted)) {
      number.marks = true;
      number.groupMayFollow = false;
    } else if (number.groupMayFollow && IsGroupTail(next) && (IsGroupMark(gap) || (gap == " " && SpaceGroups(quoted, i)))) {
      number.marks = number.groups = true;
      number.groupMayFollow = next.size() == 3;
    } else {
      return false;
    }
    number.quoted = number.quoted && quoted;
    number.last = i + 1;
    return true;
  }

  bool CommaJoins(bool quoted) const { return quoted || separation_ != Separation::Commas; }

  // Where spaces separate the numbers, a space before three digits is a thousands separator
  // only when the groups end in a decimal comma (19 000,5): without one, 100 200 are two numbers.
  bool SpaceGroups(bool quoted, size_t i) const {
    if (quoted) return true;
    if (!separation_) return false;
    return *separation_ != Separation::Spaces || endsInDecimalComma_[i + 1];
  }

  // endsInDecimalComma_[j]: run j is three digits that a decimal comma ends, alone or after
  // more groups of three each after a space. Worked out from the right, once for the line.
  void FindGroupsEndingInADecimalComma() {
    endsInDecimalComma_.assign(runs_.Count(), false);
    for (size_t j = runs_.Count(); j-- > 0;) {
      if (j + 1 == runs_.Count() || runs_.Run(j).size() != 3 || !AllDigits(runs_.Run(j))) continue;
      const std::string_view gap = runs_.Gap(j);
      endsInDecimalComma_[j] = (gap == "," && IsDigit(runs_.Run(j + 1)[0])) || (gap == " " && endsInDecimalComma_[j + 1]);
    }
  }

  const LineRuns& runs_;
  const std::optional<Separation> separation_;
  std::vector<bool> endsInDecimalComma_;
};

// Tabs or semicolons separate the numbers when one stands between two numbers before any comma
// does; else spaces do when they alone stand between the first two; else commas do. A tab or
// semicolon at the end of a line, or in a notes column after a comma, separates no numbers.
Separation SeparationOf(const LineRuns& runs, const std::vector<JoinedRuns>& numbers) {
  for (size_t k = 0; k + 1 < numbers.size(); ++k) {
    const std::string_view gap = runs.Gap(numbers[k].last);
    if (gap.find(',') != std::string_view::npos) break;
    if (gap.find_first_of("\t;") != std::string_view::npos) return Separation::TabsOrSemicolons;
  }
  if (numbers.size() < 2) return Separation::Commas;
  const std::string_view first = runs.Gap(numbers[0].last);
  const bool spaces = first.find(' ') != std::string_view::npos && first.find(',') == std::string_view::npos;
  return spaces ? Separation::Spaces : Separation::Commas;
}

TableReading ReadingOf(const LineRuns& runs, const JoinedRuns& number) {
  const std::string_view written = runs.Span(number.first, number.last);
  if (number.marks) {
    if (number.quoted && !number.groups && !number.exponent && IsCommaGroupedWithPoint(written)) {
      std::string text(written);
      std::erase(text, ',');
      return {text};
    }
    return {std::string(written), ReadingFault::DecimalMarks};
  }
  if (number.exponent) {
    if (const std::optional<int> exponent = SmallExponent(runs.Run(number.last)))
      return {WrittenOut(runs.Run(number.first), *exponent)};
    return {std::string(written), ReadingFault::WideExponent};
  }
  return {std::string(written)};
}

}  // namespace

std::vector<TableReading> ReadingsOfLine(std::string_view TXT_S) {
  const LineRuns runs(TXT_S);
  const Separation separation = SeparationOf(runs, Joiner(runs, std::nullopt).Numbers());
  std::vector<TableReading> readings;
  for (const JoinedRuns& number : Joiner(runs, separation).Numbers()) readings.push_back(ReadingOf(runs, number));
  return readings;
}

}  // namespace morvane
