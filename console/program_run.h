// Running the program on a Console from its first statement to its end: the one place where
// ProgramEnd is caught and where running out of memory becomes its fatal box.
#pragma once

#include <functional>

#include "console/console.h"

namespace console {

// The run's exit code: the program end's 0, 1 after No in the error report or a fatal error,
// 0 after the window was closed; 0 too if `program` returns.
int RunProgram(Console& con, const std::function<void(Console&)>& program);

}  // namespace console
