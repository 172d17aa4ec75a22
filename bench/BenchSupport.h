#pragma once

#include <string>
#include <vector>

namespace stampwell::bench {

// What every benchmark program needs around its measurements.

// Prints "<program>: <what>: <errno text>" and ends the program.
[[noreturn]] void fail(const std::string& what);

// CPU seconds the process has used so far, all its threads together.
double processCpuSeconds();

// A fresh folder "<prefix>XXXXXX" in $TMPDIR or /tmp; ends the program when
// it cannot be made.
std::string makeTempFolder(const std::string& prefix);

// The counts given as arguments, each at least `smallest`, or `fallback`
// when none is given; prints "usage: <program> <usage>" and ends the
// program (status 2) on any other argument.
std::vector<long> counts(int argc, char** argv, long smallest, const char* usage, std::vector<long> fallback);

}  // namespace stampwell::bench
