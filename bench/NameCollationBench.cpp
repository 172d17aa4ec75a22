// Sorting a big folder's names: the C locale's ASCII rule against the
// collation of a language, for ASCII-only and for mixed names.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "navigation/NameCollation.h"

namespace {

// CPU time the whole process has used, in milliseconds. Waiting and the work of other programs do
// not count in it, and the result has a use only as the difference of two readings.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Names as cameras, downloads and users make them: a stem of parts, a
// number, an extension, in random order.
std::vector<std::string> makeNames(std::size_t count, bool mixed)
{
    static const char* ascii[] = {"IMG_", "Report ", "scan-", "Holiday", "backup.", "notes_", "A", "z", "~", "2024-"};
    // The last entry ends in a lone byte that is not valid UTF-8, so mixed names also bring
    // malformed text to the sort. The split literal keeps its "e" from being read as one more hex
    // digit.
    static const char* other[] = {"\xc3\x84rger ",
                                  "\xc3\x89t\xc3\xa9_",
                                  ("Stra\xc3\x9f"
                                   "e"),
                                  "\xc3\xb6l-",
                                  "\xe6\x97\xa5\xe6\x9c\xac",
                                  "\xd0\x9c\xd0\xbe\xd1\x81",
                                  "caf\xe9"};
    static const char* ext[] = {".jpg", ".txt", ".PDF", ".tar.gz", ""};
    // The fixed seed gives the same names for the same arguments, so each locale sorts the same
    // list.
    std::mt19937 rng(42);
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string n;
        // Each part of a mixed name is non-ASCII half the time, so about a quarter of the mixed
        // names still have ASCII parts alone. The divisors 7 and 10 must match the array lengths.
        for (int p = 0; p < 2; ++p)
            n += (mixed && rng() % 2) ? other[rng() % 7] : ascii[rng() % 10];
        n += std::to_string(rng() % 1000000);
        n += ext[rng() % 5];
        names.push_back(std::move(n));
    }
    return names;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    std::printf("sorting %zu names (process CPU, best of 3)\n", count);
    std::printf("%-14s %-12s %10s\n", "locale", "names", "ms");
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8"}) {
        const stampwell::NameCollation collation(locale);
        if (!collation.installed()) {
            std::printf("%-14s (not installed)\n", locale);
            continue;
        }
        for (const bool mixed : {false, true}) {
            const std::vector<std::string> names = makeNames(count, mixed);
            double best = 1e300;
            for (int run = 0; run < 3; ++run) {
                // The sort works in place, so each run needs a fresh unsorted copy, made before
                // the clock is read.
                std::vector<std::string> copy = names;
                const double start = cpuMs();
                collation.sort(copy);
                best = std::min(best, cpuMs() - start);
            }
            std::printf("%-14s %-12s %10.1f\n", locale, mixed ? "mixed" : "ASCII-only", best);
        }
    }
    return 0;
}
