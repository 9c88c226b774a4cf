// The readings of a raw-table line. The numeric fields of the line are its runs; a number that a
// spreadsheet wrote in several runs (1.3975E+04, "19,000.0", 19 000,5) is joined back into one
// reading across the mark between its runs, and then read or kept as written.
#include "curve_data/table_readings.h"

#include <algorithm>
#include <optional>

#include "curve_data/digit_texts.h"
#include "curve_data/numeric_fields.h"
#include "curve_data/table_characters.h"

namespace morvane {

namespace {

// What separates the numbers of a line, which decides what a comma or a space between digits is.
enum class Separation { Commas, SpacedCommas, Tabs, Semicolons, Spaces };

bool IsLetterOrDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The cells a spreadsheet writes for a formula that gives no number: "#" with capitals (digits,
// "/" and "_" inside) up to "!" or "?", as #DIV/0! or #NAME?; #N/A and the German #NV; and
// LibreOffice's Err: with its three-digit code. Its length where one starts at `at`, else 0.
size_t ErrorCellLength(std::string_view line, size_t at) {
  if (at > 0 && IsLetterOrDigit(line[at - 1])) return 0;
  const std::string_view rest = line.substr(at);
  size_t length = 0;
  if (rest.starts_with("#N/A")) {
    length = 4;
  } else if (rest.starts_with("#NV")) {
    length = 3;
  } else if (rest.starts_with("Err:") && rest.size() >= 7 && AllDigits(rest.substr(4, 3))) {
    length = 7;
  } else if (rest.size() >= 3 && rest[0] == '#' && rest[1] >= 'A' && rest[1] <= 'Z') {
    const size_t end = rest.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/_", 1);
    if (end == std::string_view::npos || (rest[end] != '!' && rest[end] != '?')) return 0;
    length = end + 1;
  }
  if (length == 0 || (length < rest.size() && IsLetterOrDigit(rest[length]))) return 0;
  return length;
}

// The numeric fields of the line, with each error cell one field in place of its digits.
std::vector<FieldSpan> FieldsWithErrorCells(std::string_view line) {
  std::vector<FieldSpan> fields;
  std::vector<FieldSpan> numeric = NumericFieldSpans(line);
  auto next = numeric.begin();
  for (size_t at = line.find_first_of("#E"); at != std::string_view::npos; at = line.find_first_of("#E", at + 1)) {
    const size_t length = ErrorCellLength(line, at);
    if (length == 0) continue;
    for (; next != numeric.end() && next->begin < at; ++next) fields.push_back(*next);
    fields.push_back({at, at + length});
    while (next != numeric.end() && next->begin < at + length) ++next;
    at += length - 1;
  }
  fields.insert(fields.end(), next, numeric.end());
  return fields;
}

// The numeric fields of a line, the gaps between them and the stretches inside double quotes.
class LineRuns {
 public:
  explicit LineRuns(std::string_view line) : line_(line), runs_(FieldsWithErrorCells(line)) {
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
  // Runs first to last stand in parentheses: "(" right before them, after no letter or digit (not
  // the argument of f(15)), and ")" right after them.
  bool Parenthesized(size_t first, size_t last) const {
    const size_t begin = runs_[first].begin, end = runs_[last].end;
    return begin > 0 && line_[begin - 1] == '(' && (begin == 1 || !IsLetterOrDigit(line_[begin - 2])) &&
           end < line_.size() && line_[end] == ')';
  }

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

// The one character a gap holds, if it holds exactly one.
std::optional<CharacterClass> SoleCharacterClass(std::string_view gap) {
  if (gap.empty()) return std::nullopt;
  const LineCharacter c = CharacterAt(gap, 0);
  if (c.length != gap.size()) return std::nullopt;
  return ClassOf(c.code);
}

// A thousands space or an apostrophe: never a field separator between two digits, always a
// thousands separator.
bool IsGroupMark(std::string_view gap) {
  const std::optional<CharacterClass> kind = SoleCharacterClass(gap);
  return kind == CharacterClass::ThousandsSpace || kind == CharacterClass::Apostrophe;
}

// A space of any width between two runs stands where an ASCII space would.
bool IsOneSpace(std::string_view gap) { return SoleCharacterClass(gap) == CharacterClass::Space; }

bool HoldsSpace(std::string_view gap) {
  for (size_t p = 0; p < gap.size();) {
    const LineCharacter c = CharacterAt(gap, p);
    if (ClassOf(c.code) == CharacterClass::Space) return true;
    p += c.length;
  }
  return false;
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

// E or e between a mantissa and its exponent; D or d (Fortran's double precision) only in the
// form Fortran writes, with a point in the mantissa and a sign on the exponent.
bool IsExponentLetter(std::string_view gap, std::string_view mantissa, std::string_view exponent) {
  if (gap == "E" || gap == "e") return true;
  return (gap == "D" || gap == "d") && mantissa.find('.') != std::string_view::npos &&
         (exponent[0] == '+' || exponent[0] == '-');
}

// A group of three digits that starts "000": no number of its own is written so, so a comma
// before it can only separate thousands.
bool StartsWithZeroGroup(std::string_view run) { return IsGroupTail(run) && run.starts_with("000"); }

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
    if (IsExponentLetter(gap, runs_.Run(i), next) && IsMantissa(runs_.Run(i)) && IsExponent(next)) {
      number.exponent = true;
    } else if (gap == "," && IsDigit(runs_.Run(i).back()) && IsDigit(next[0]) && CommaJoins(quoted, next)) {
      number.marks = true;
      number.groupMayFollow = false;
    } else if (number.groupMayFollow && IsGroupTail(next) &&
               (IsGroupMark(gap) || (IsOneSpace(gap) && SpaceGroups(quoted, number)))) {
      number.marks = number.groups = true;
      number.groupMayFollow = next.size() == 3;
    } else {
      return false;
    }
    number.quoted = number.quoted && quoted;
    number.last = i + 1;
    return true;
  }

  bool CommaJoins(bool quoted, std::string_view next) const {
    if (quoted) return true;
    if (separation_ == Separation::SpacedCommas) return StartsWithZeroGroup(next);
    return separation_ != Separation::Commas;
  }

  // Where spaces separate the numbers, a space before three digits is a thousands separator
  // only when the groups end in a decimal comma (4 19 000,5): without one, 100 200 are two
  // numbers; and never after the first number, where the space is what separates them (5 600,5).
  bool SpaceGroups(bool quoted, const JoinedRuns& number) const {
    if (quoted) return true;
    if (!separation_) return false;
    if (*separation_ != Separation::Spaces) return true;
    return number.first > 0 && endsInDecimalComma_[number.last + 1];
  }

  // endsInDecimalComma_[j]: run j is three digits that a decimal comma ends, alone or after
  // more groups of three each after a space. Worked out from the right, once for the line.
  void FindGroupsEndingInADecimalComma() {
    endsInDecimalComma_.assign(runs_.Count(), false);
    for (size_t j = runs_.Count(); j-- > 0;) {
      if (j + 1 == runs_.Count() || runs_.Run(j).size() != 3 || !AllDigits(runs_.Run(j))) continue;
      const std::string_view gap = runs_.Gap(j);
      endsInDecimalComma_[j] =
          (gap == "," && IsDigit(runs_.Run(j + 1)[0])) || (IsOneSpace(gap) && endsInDecimalComma_[j + 1]);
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
    if (gap.find(';') != std::string_view::npos) return Separation::Semicolons;
    if (gap.find('\t') != std::string_view::npos) return Separation::Tabs;
  }
  if (numbers.size() < 2) return Separation::Commas;
  const std::string_view first = runs.Gap(numbers[0].last);
  if (!HoldsSpace(first)) return Separation::Commas;
  return first.find(',') == std::string_view::npos ? Separation::Spaces : Separation::SpacedCommas;
}

TableReading ReadingOf(const LineRuns& runs, const JoinedRuns& number) {
  const std::string_view written = runs.Span(number.first, number.last);
  // An error cell, or signs and points alone.
  if (!IsNumericChar(written[0]) || written.find_first_of("0123456789") == std::string_view::npos)
    return {std::string(written), ReadingFault::NoNumber};
  if (runs.Parenthesized(number.first, number.last))
    return {"(" + std::string(written) + ")", ReadingFault::Parenthesized};
  TableReading reading{std::string(written)};
  if (number.marks) {
    if (!number.quoted || number.groups || number.exponent || !IsCommaGroupedWithPoint(written))
      return {std::string(written), ReadingFault::DecimalMarks};
    std::erase(reading.text, ',');
  } else if (number.exponent) {
    const std::optional<int> exponent = SmallExponent(runs.Run(number.last));
    if (!exponent) return {std::string(written), ReadingFault::WideExponent};
    reading.text = WrittenOut(runs.Run(number.first), *exponent);
  }
  return reading;
}

// What a sign stands apart from, as from a space: a comma, a space of any width, an apostrophe or
// any other ASCII character that is no letter, digit, sign or point.
bool PartsASign(CharacterClass kind) {
  using enum CharacterClass;
  return kind == Comma || kind == Space || kind == ThousandsSpace || kind == Apostrophe || kind == Separator;
}

// A minus sign or an en dash reads as the hyphen-minus it stands for where it touches a number
// as one would: as a sign before a number (a digit, or a point and a digit), at the start of the
// line, after what parts a sign or after the letter of an exponent; or between two digits, where
// it joins a range (4-20) into one field as a hyphen does. After a letter (a name, LT-2), any
// character above 127 that the classes do not name included, it separates. `before` and
// `beforeThat` are the characters before it, 0 where the line starts.
bool ReadsAsHyphen(char32_t beforeThat, char32_t before, std::string_view after) {
  const bool beforeNumber =
      !after.empty() && (IsDigit(after[0]) || (after.size() > 1 && after[0] == '.' && IsDigit(after[1])));
  if (!beforeNumber) return false;
  const CharacterClass kind = ClassOf(before), kindBefore = ClassOf(beforeThat);
  const bool exponentLetter = (before == 'E' || before == 'e' || before == 'D' || before == 'd') &&
                              (kindBefore == CharacterClass::Digit || kindBefore == CharacterClass::Point);
  return PartsASign(kind) || exponentLetter || (kind == CharacterClass::Digit && IsDigit(after[0]));
}

// The line with every minus sign and en dash that reads as a hyphen-minus written as one.
std::string WithHyphenSigns(std::string_view line) {
  std::string hyphened;
  char32_t beforeThat = 0, before = 0;
  for (size_t p = 0; p < line.size();) {
    const LineCharacter c = CharacterAt(line, p);
    const bool wideSign = c.code > 0x7F && ClassOf(c.code) == CharacterClass::Sign;
    if (wideSign && ReadsAsHyphen(beforeThat, before, line.substr(p + c.length))) {
      hyphened += '-';
    } else {
      hyphened += line.substr(p, c.length);
    }
    beforeThat = before;
    before = c.code;
    p += c.length;
  }
  return hyphened;
}

}  // namespace

LineReadings ReadingsOfLine(std::string_view TXT_S) {
  const std::string line = WithHyphenSigns(TXT_S);
  const LineRuns runs(line);
  const Separation separation = SeparationOf(runs, Joiner(runs, std::nullopt).Numbers());
  LineReadings read;
  read.semicolons = separation == Separation::Semicolons;
  for (const JoinedRuns& number : Joiner(runs, separation).Numbers()) read.readings.push_back(ReadingOf(runs, number));
  return read;
}

}  // namespace morvane
