#pragma once

#include <string>

namespace stampwell::bench {

// What every benchmark program needs around its measurements.

// Prints "<program>: <what>: <errno text>" and ends the program.
[[noreturn]] void fail(const std::string& what);

// CPU seconds the process has used so far, all its threads together.
double processCpuSeconds();

// A fresh folder "<prefix>XXXXXX" in $TMPDIR or /tmp; ends the program when
// it cannot be made.
std::string makeTempFolder(const std::string& prefix);

}  // namespace stampwell::bench
