// Renames folders full of names that differ only in case, the way a "Go !"
// run with "lowercase" over "All" does: pairs x_N.txt / X_N.TXT of equal
// size and date, every name of the folder in list order handed to
// RenameByCase. On a case-sensitive volume every X_N.TXT meets its partner
// and must fail; the cost of finding that out is what is measured.
//
//   bench_case_rename [pairs...]      (default 1000 2000 4000 10000)
//
// Each size gets a fresh temporary folder (under $TMPDIR or /tmp), which is
// made the current folder and removed again afterwards.

#include "names/CaseRename.h"
#include "platform/FileDescriptor.h"
#include "platform/LinuxPlatform.h"

#include "BenchSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace stampwell;

namespace {

void makeFile(const std::string& name)
{
    const FileDescriptor fd(::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
    if (!fd)
        bench::fail("create " + name);
    if (::write(fd.get(), "same", 4) != 4)
        bench::fail("write " + name);
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    if (::futimens(fd.get(), times) != 0)
        bench::fail("date " + name);
}

struct Result {
    long pairs;
    double wallSeconds;
    double cpuSeconds;
    long renamed;
    long refused;
};

Result runPairs(Renames& renames, long pairs)
{
    const std::string folder = bench::makeTempFolder("stampwell-bench-");
    if (::chdir(folder.c_str()) != 0)
        bench::fail("chdir " + folder);

    std::vector<std::string> names;
    for (long i = 0; i < pairs; ++i) {
        names.push_back("x_" + std::to_string(i) + ".txt");
        names.push_back("X_" + std::to_string(i) + ".TXT");
    }
    for (const std::string& name : names)
        makeFile(name);
    // The file list's order: without regard to case.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });

    Result r{pairs, 0, 0, 0, 0};
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = bench::processCpuSeconds();
    for (const std::string& name : names) {
        if (CaseRename::RenameByCase(renames, CaseRename::LowerCase, name))
            ++r.renamed;
        else
            ++r.refused;
    }
    r.cpuSeconds = bench::processCpuSeconds() - cpuStart;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    for (long i = 0; i < pairs; ++i) {
        ::unlink(("x_" + std::to_string(i) + ".txt").c_str());
        ::unlink(("X_" + std::to_string(i) + ".TXT").c_str());
    }
    if (::chdir("/") != 0 || ::rmdir(folder.c_str()) != 0)
        bench::fail("rmdir " + folder);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<long> sizes = bench::counts(argc, argv, 1, "[pairs...]", {1000, 2000, 4000, 10000});

    LinuxPlatform platform;
    std::printf("%9s %10s %10s %9s %9s\n", "pairs", "seconds", "cpu s", "renamed", "refused");
    int status = 0;
    for (const long pairs : sizes) {
        const Result r = runPairs(platform, pairs);
        std::printf("%9ld %10.3f %10.3f %9ld %9ld\n", r.pairs, r.wallSeconds, r.cpuSeconds, r.renamed, r.refused);
        std::fflush(stdout);
        // Every x_N.txt keeps its name (renamed to itself); every X_N.TXT is refused.
        if (r.renamed != pairs || r.refused != pairs)
            status = 1;
    }
    return status;
}
