// An in-memory serial port wired to a simulated instrument, on the test's clock: answers
// become waiting bytes at their due time, so the link's time-outs run on virtual ticks.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/serial_port.h"
#include "tests/meter_link/simulated_instrument.h"

namespace morvane::linktest {

class FakeInstrumentPort final : public console::SerialPort {
 public:
  // `now` reads the test clock in seconds.
  FakeInstrumentPort(SimulatedInstrument& instrument, std::function<double()> now)
      : instrument_(instrument), now_(std::move(now)) {}

  int open(const std::string& devicePath) override;
  std::string openFailure() const override { return refusal; }
  void close() override;
  int bytesWaiting() override;
  std::optional<uint8_t> readByte() override;
  bool writeByte(uint8_t byte) override;

  // Bytes that arrive `afterTicks` from now unasked (stale input, a chatty instrument).
  void deliver(std::string_view bytes, double afterTicks = 0);

  bool refuseOpen = false;               // every open fails, as a missing or busy device
  std::string refusal = "No such file or directory";  // the reason a refused open gives
  // The line goes dead (an adapter pulled) once this many bytes have been taken: every later
  // write fails and nothing more arrives.
  std::optional<std::size_t> hangsUpAfterBytes;
  std::vector<std::string> openedPaths;  // every device path asked for
  std::vector<double> frameEnds;         // clock time at the CR of every frame written
  // The port hands over one byte per read however many have come, as a line that delivers its
  // bytes one by one; by default all that has come is waiting at once.
  bool oneBytePerRead = false;
  bool isOpen() const { return open_; }

 private:
  struct Arrival {
    double at;
    char byte;
  };
  SimulatedInstrument& instrument_;
  std::function<double()> now_;
  std::deque<Arrival> arrivals_;  // in order of arrival time
  bool open_ = false;
  std::size_t taken_ = 0;  // bytes written since the port was made

  bool hungUp() const { return hangsUpAfterBytes && taken_ >= *hangsUpAfterBytes; }
};

}  // namespace morvane::linktest
