// The Console: everything the program asks of its machine, behind one object.
// Screens, keys, time, numbered files, the serial port, the printer and the error report.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"
#include "console/numbers.h"

namespace console {

class Presentation;  // window or headless: draws the screen model, supplies keys and answers boxes
class Clock;         // monotonic time and the 18.2 Hz tick counter
class SerialDevices; // maps a COM number to a device
class PrinterSink;   // where finished printer pages go

// How a numbered file is opened.
enum class FileMode { Input, Output, Append, Binary };

// Which screen is shown: the 80 x 25 text screen or the 640 x 480 graphics screen (80 x 30 text grid).
enum class ScreenMode { Text, Graphics };

// A rectangle of graphics pixels copied off the screen, for an exclusive-or put.
struct PixelBlock {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, 0 or 1
};

// What the line editor accepts: a text answer refuses a comma typed outside quotes and
// takes an answer that starts with a double quote up to the closing one.
enum class AnswerKind { Text, Raw };

// Every call first ends the run (ProgramEnd{0}, output files discarded) when the window has been
// closed (unless a FinishBeforeEnding holds the end off), and prints a printer page that has
// waited 10 s since its last output.
class Console {
 public:
  struct Parts;  // the replaceable parts; see console/console_parts.h
  explicit Console(Parts parts);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- Text output at the cursor (on the text screen, or the graphics screen's text grid) ----
  // An item that does not fit on the rest of the row starts at column 1 of the next row,
  // unless the cursor is already in column 1; a longer item wraps cell by cell.
  void print(std::string_view item);
  void printLine(std::string_view item = {});  // print, then a new line
  void newLine();                               // column 1 of the next row; rows 1..24 scroll
  void print(float value);                      // short number text and one trailing space
  void print(double value);
  void print(int32_t value);
  void nextPrintZone();                         // the next of the zones at columns 1, 15, 29, 43, 57
  void printUsing(std::string_view tmpl, std::span<const TemplateValue> values);
  void locate(int row, int column, std::source_location where = std::source_location::current());
  int row() const;
  int column() const;
  void clearScreen();  // cursor to row 1, column 1
  // Text screen: foreground 0..31, background 0..15; graphics screen: 0 or 1. Else error 5.
  void setColors(int foreground, int background, std::source_location where = std::source_location::current());
  void setPalette(int entry, uint8_t red, uint8_t green, uint8_t blue,
                  std::source_location where = std::source_location::current());
  void setFunctionKeyLine(bool shown);
  void setScreenMode(ScreenMode mode);  // switching clears the screen
  void setWindowTitle(std::string_view title);

  // ---- Graphics (640 x 480, two colours); coordinates rounded halves to even ----
  // Lines and boxes are clipped at the screen's edges. A block is copied (both corners included)
  // and put only wholly on the screen. Any of them on the text screen, or a block reaching off
  // the screen, raises error 5 (and draws nothing).
  void drawLine(double x1, double y1, double x2, double y2, int colour,
                std::source_location where = std::source_location::current());
  void fillBox(double x1, double y1, double x2, double y2, int colour,
               std::source_location where = std::source_location::current());
  PixelBlock copyBlock(double x1, double y1, double x2, double y2,
                       std::source_location where = std::source_location::current());
  void putXor(double x, double y, const PixelBlock& block,
              std::source_location where = std::source_location::current());

  // ---- Keys and typed answers ----
  std::string pollKey();  // "", one character, or a zero character and the scan code
  std::string waitKey();  // blocks (no CPU) until a key is there
  // The line editor; the caller printed the prompt. Up to 255 characters echoed, Backspace,
  // Tab to the next multiple of 8, Enter ends it (cursor to column 1 of the next row).
  std::string readLine(AnswerKind kind);

  // ---- Sound and time ----
  void beep();                    // 0.2 s tone; returns 0.25 s after it starts
  void pause(double seconds);
  uint16_t ticks16();             // low 16 bits of the ticks since midnight (18.2 per second)
  // Waits (no CPU) until the tick counter changes or a serial byte arrives on file `number`,
  // whichever comes first; for receive loops that must not spin.
  void waitForTickOrByte(int number);

  // ---- Files by number ----
  void open(int number, std::string_view name, FileMode mode,
            std::source_location where = std::source_location::current());
  // The guarded open: no report; returns 0 or the platform error number.
  int tryOpen(int number, std::string_view name, FileMode mode);
  // Closing an unopened number is no error. An output file takes the place of the earlier file
  // here; when it cannot, the failure is reported and the earlier file stays.
  void close(int number, std::source_location where = std::source_location::current());
  void closeAll(std::source_location where = std::source_location::current());  // files, serial port
  bool fileExists(std::string_view name);     // true for a regular file only
  bool pipeOrDeviceExists(std::string_view name);  // a pipe, a socket or a device of that name
  // After a reported failure (Yes), and for the rest of a failed step, it answers true, so a
  // reading loop ends.
  bool atEnd(int number, std::source_location where = std::source_location::current());
  std::string inputItem(int number, std::source_location where = std::source_location::current());
  Extended inputNumber(int number, std::source_location where = std::source_location::current());
  std::string inputLine(int number, std::source_location where = std::source_location::current());
  // A line of more than `longest` characters comes back cut to `longest` + 1, the rest of it
  // left unread: a reader that holds lines up to a bound tells an over-long line by its length.
  std::string inputLine(int number, size_t longest, std::source_location where = std::source_location::current());
  // For an input file that has come to its end: the line (from 1) of the byte 26 that ended it
  // while text still followed; 0 when it ended at its last byte, or only blanks follow the mark.
  int64_t endMarkLine(int number, std::source_location where = std::source_location::current());
  // One byte at the current position; nothing at the end (which then marks the file ended).
  std::optional<uint8_t> readByte(int number, std::source_location where = std::source_location::current());
  void writeText(int number, std::string_view text, std::source_location where = std::source_location::current());
  void writeLine(int number, std::string_view text, std::source_location where = std::source_location::current());
  // Output text is held and written out in large pieces, the last at the close. This writes out
  // what output file `number` holds, so that a failure to write it is reported now.
  void flush(int number, std::source_location where = std::source_location::current());

  // ---- Serial port (COM1..COM4, 9600 8N1, raw) opened as a numbered file ----
  int tryOpenSerial(int number, int comPort);  // 0 or the platform error number (68)
  // Why the last tryOpenSerial failed, for the user to mend: the device its COM number opens
  // (empty for a number that opens none), the reason in the system's words, and the
  // environment variable that names another device.
  struct SerialOpenFailure {
    std::string device;
    std::string reason;
    std::string variable;
  };
  const SerialOpenFailure& serialOpenFailure() const;
  int bytesWaiting(int number, std::source_location where = std::source_location::current());
  // Waits at most one second; empty on time-out, which is no error.
  std::optional<uint8_t> readSerialByte(int number, std::source_location where = std::source_location::current());
  // The guarded write: no report; 0, or the platform error number (57 when the device failed or
  // did not take the byte within one second), so that a transfer can end at its first failure.
  int tryWriteSerialByte(int number, uint8_t byte);

  // ---- Printer: pages of 80 columns by 60 lines ----
  void printerText(std::string_view text);
  void printerLine(std::string_view text = {});

  // ---- Failures and the end of the run ----
  // The unhandled-error report: returns when the user answers Yes (the caller abandons the
  // failing operation and goes on); throws ProgramEnd{1} when the user answers No, with output
  // files discarded and the pending printer page printed. The box's "Line:" is `where`'s source
  // line.
  // Only the first platform error of a step is reported: the step is to end there, and the
  // failures that meet the rest of it until then are abandoned without a report, nor does it open
  // an output file any more (the open fails with the step's error), so nothing more is written.
  void raise(int errorNumber, std::source_location where = std::source_location::current());
  void beginStep();         // the program starts each step of a run (each menu flow) with this
  bool stepFailed() const;  // a platform error was reported since the step began
  // The checked rounding to 16 bits: raises the overflow error outside its range (Yes gives 0).
  int16_t roundToInt16Checked(Extended value, std::source_location where = std::source_location::current());
  // Program end: files closed, "Press any key to continue" on the bottom row, one key, exit 0.
  // A run that ends otherwise (No in the report, a closed window, a fatal error) discards the
  // output files not closed yet: the earlier files stay, never a cut one.
  [[noreturn]] void endProgram();
  // A fatal error: its box (OK only), output files discarded, pending printer page printed, exit
  // code 1.
  [[noreturn]] void fatal(std::string_view title, std::string_view text);

  // A hold on the end of the run, for a transfer that a closed window must not cut
  // (console/finish_before_ending.h).
  class FinishBeforeEnding;
  // True once the window has been closed (or a closing signal came): a wait under a hold that
  // could outlast it ends early, so that what the hold protects still finishes. Not a checkpoint.
  bool closeRequested() const;

  // For tests and the presentations: the screen model as it stands (console/screen_model.h).
  const class ScreenModel& screen() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace console
