// The standard descriptors held from the start.
#include "console/standard_descriptors.h"

#include <fcntl.h>

#include <cerrno>

namespace console {

// Taken in order, each closed one gets the lowest free number, which is its own. A descriptor
// opened O_PATH holds the number only: reads and writes on it fail with EBADF.
void HoldStandardDescriptors() {
  for (int standard = 0; standard <= 2; ++standard) {
    if (::fcntl(standard, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_PATH);
  }
}

}  // namespace console
