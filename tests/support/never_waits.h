// A watchdog for tests of opens that once waited for ever: the process is ended by SIGALRM
// (and the test fails) when the test has not finished within the given seconds.
#pragma once

#include <unistd.h>

class NeverWaits {
 public:
  explicit NeverWaits(unsigned seconds) { ::alarm(seconds); }
  ~NeverWaits() { ::alarm(0); }
  NeverWaits(const NeverWaits&) = delete;
  NeverWaits& operator=(const NeverWaits&) = delete;
};
