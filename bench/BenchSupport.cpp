/*
 * Helpers for the benchmark programs that end the process on failure, status 1 for a folder that
 * cannot be made and 2 for a bad argument, so callers need no error paths.
 */
#include "BenchSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace stampwell::bench {

void fail(const std::string& what)
{
    // Reads errno only here, so call it before anything else can overwrite the failed call's
    // value.
    std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, what.c_str(), std::strerror(errno));
    std::exit(1);
}

double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string makeTempFolder(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp overwrites the six X's in place, so folder then holds the real name.
    if (!::mkdtemp(folder.data()))
        fail("mkdtemp");
    return folder;
}

std::vector<long> counts(int argc, char** argv, long smallest, const char* usage, std::vector<long> fallback)
{
    std::vector<long> out;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        // "abc" leaves end at the start; "10k" stops it at the k.
        if (end == argv[i] || *end != '\0' || n < smallest) {
            std::fprintf(stderr, "usage: %s %s\n", argv[0], usage);
            std::exit(2);
        }
        out.push_back(n);
    }
    return out.empty() ? fallback : out;
}

}  // namespace stampwell::bench
