// The printer: text laid into pages of 80 columns by 60 lines, each finished page handed to a
// sink. A page is finished when full, on a form feed, 10 s after its last output, or at the end.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

using PrinterPage = std::vector<std::string>;  // the page's lines, without line ends

// Where finished pages go.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual void printPage(const PrinterPage& page) = 0;
};

class Printer {
 public:
  static constexpr std::size_t Columns = 80;
  static constexpr std::size_t LinesPerPage = 60;
  static constexpr double IdleSeconds = 10.0;
  static constexpr char FormFeed = '\f';

  explicit Printer(std::unique_ptr<PrinterSink> sink) : sink_(std::move(sink)) {}

  // Text at the print head; a form feed finishes the page; a line longer than 80 columns goes on
  // on the next line. `now` is the clock's time, for the idle rule.
  void text(std::string_view text, double now);
  void endLine(double now);
  // Finishes the page when it has waited long enough since its last output.
  void checkIdle(double now);
  // How long until an open page is due (0 when due now); empty when no page is open.
  std::optional<double> secondsUntilIdle(double now) const;
  void flush();  // finishes a page that holds anything

 private:
  void finishLine();
  void finishPage();
  bool pending() const { return !lines_.empty() || lineOpen_; }

  std::unique_ptr<PrinterSink> sink_;
  PrinterPage lines_;
  std::string line_;
  bool lineOpen_ = false;
  double lastOutput_ = 0;
};

// Pages kept in memory, for tests.
class MemoryPrinterSink final : public PrinterSink {
 public:
  void printPage(const PrinterPage& page) override { pages.push_back(page); }
  std::vector<PrinterPage> pages;
};

// Pages appended to a text file (lines ending CR LF, each page ended by a form feed and CR LF).
class FilePrinterSink final : public PrinterSink {
 public:
  explicit FilePrinterSink(std::string path) : path_(std::move(path)) {}
  void printPage(const PrinterPage& page) override;
  // 0, or the errno of the failure that kept the page from the file (ENXIO: the name is a pipe
  // or a device, which is not waited on). printPage says why on the standard error.
  int append(const PrinterPage& page);

 private:
  std::string path_;
};

// The system's printer: each page is one job for CUPS `lp` (job name "Document") when `lp` is on
// the PATH; when it is not, or the job is refused, the page is appended to the fallback file.
class SystemPrinterSink final : public PrinterSink {
 public:
  static constexpr const char* FallbackFile = "morvane-printer.txt";
  SystemPrinterSink();
  void printPage(const PrinterPage& page) override;

 private:
  std::string lpPath_;  // empty when there is no lp
  FilePrinterSink fallback_{FallbackFile};
};

}  // namespace console
