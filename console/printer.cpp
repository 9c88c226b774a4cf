// Laying printer output into pages of 80 columns by 60 lines.
// A page is finished by a form feed, by its 60th line, by the flush, or after an idle pause.
#include "console/printer.h"

#include <algorithm>

namespace console {

void Printer::text(std::string_view text, double now) {
  lastOutput_ = now;
  for (char c : text) {
    if (c == FormFeed) {
      finishPage();
    } else if (c == '\n') {
      finishLine();
    } else if (c != '\r') {
      if (line_.size() == Columns) finishLine();
      line_ += c;
      lineOpen_ = true;
    }
  }
}

void Printer::endLine(double now) {
  lastOutput_ = now;
  finishLine();
}

void Printer::checkIdle(double now) {
  if (pending() && now - lastOutput_ >= IdleSeconds) finishPage();
}

std::optional<double> Printer::secondsUntilIdle(double now) const {
  if (!pending()) return std::nullopt;
  return std::max(0.0, lastOutput_ + IdleSeconds - now);
}

void Printer::flush() { finishPage(); }

void Printer::finishLine() {
  lines_.push_back(std::move(line_));
  line_.clear();
  lineOpen_ = false;
  if (lines_.size() == LinesPerPage) finishPage();
}

void Printer::finishPage() {
  if (lineOpen_) {
    lines_.push_back(std::move(line_));
    line_.clear();
    lineOpen_ = false;
  }
  if (lines_.empty()) return;
  PrinterPage page;
  page.swap(lines_);
  sink_->printPage(page);
}

}  // namespace console
