// The root of the program thread.
// The program's end and an out-of-memory report both leave through here with an exit code.
#include "console/program_run.h"

#include <new>

namespace console {

int RunProgram(Console& con, const std::function<void(Console&)>& program) {
  try {
    try {
      program(con);
    } catch (const std::bad_alloc&) {
      con.fatal("Critical Error #1", "Out of memory");
    }
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return 0;
}

}  // namespace console
