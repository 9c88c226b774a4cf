// The readings of a raw-table line: its numeric fields, read as the spreadsheet that exported the
// table meant them, or kept as written where that meaning is not certain, for the table's refusal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Why a reading is kept as written instead of read as a number.
enum class ReadingFault : uint8_t {
  None,          // read as the number it is
  DecimalMarks,  // a decimal comma or a thousands separator, which no number text may hold
  WideExponent,  // an exponent beyond 99, too far for any point's value
  NoNumber,      // a cell that holds no number: signs or points alone, or a spreadsheet error
  Parenthesized, // a number in parentheses: a negative to accounting, a marked value to a
                 // certificate; kept with its parentheses
};

struct TableReading {
  std::string text;  // a number text, or the reading as written when it has a fault
  ReadingFault fault = ReadingFault::None;
};

struct LineReadings {
  std::vector<TableReading> readings;
  bool semicolons = false;  // semicolons separate the line's numbers
};

// The readings of one line, from the left: its numeric fields, where a number a spreadsheet
// wrote in several runs is one reading.
// - An exponent form (1.3975E+04, or Fortran's 1.3975D+04) is written out plainly (13975).
// - A quoted number with a point decimal and comma groups of three ("19,000.0") loses its
//   commas (19000.0).
// - A comma between two digits belongs to its number where tabs, semicolons or spaces separate
//   the line's numbers; where commas do, it separates, as in every comma-separated table.
//   Where a comma and a space separate them, a bare comma before "000" belongs to its number:
//   no number of its own starts so.
// - A space (ASCII or a typesetting one, where spaces do not separate the numbers), a thousands
//   space (no-break, figure, thin or narrow no-break) or an apostrophe before a group of three
//   digits is a thousands separator.
// - A minus sign or an en dash is a hyphen-minus where it stands as a sign (before a number,
//   after no letter) or between two digits (4-20, one field as with a hyphen).
// - A spreadsheet's error cell (#DIV/0!, #N/A, Err:502) is one reading, whatever digits it holds.
// A number holding a decimal comma or a thousands separator, quoted forms other than the one
// above included, is kept as written with its fault, and so is a reading without a digit or
// one in parentheses.
// Everything else reads as its numeric field.
LineReadings ReadingsOfLine(std::string_view TXT_S);

}  // namespace morvane
