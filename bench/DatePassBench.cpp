// Sets the date of many files in one folder as a "Go !" run does it (the
// date pass of "All Files" in the absolute mode, over the Linux platform
// layer), and beside it with touch -m over the same files.
//
//   bench_date_pass [file-count]      (default 100000)
//
// Creates the files in a fresh temporary folder, makes it the current folder
// (as the program does, so bare names are used), prints one table and
// removes the folder again.

#include "platform/FileDescriptor.h"
#include "platform/LinuxPlatform.h"

#include "app/DatePass.h"
#include "app/RunRows.h"
#include "dates/RegionalSettings.h"
#include "dates/TDate.h"

#include "BenchSupport.h"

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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string fileName(long i)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "file%06ld.dat", i);
    return buffer;
}

// Local wall-clock seconds of a file's modification time.
long long localMtime(const std::string& name)
{
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0)
        bench::fail("stat " + name);
    struct tm parts {};
    localtime_r(&st.st_mtim.tv_sec, &parts);
    return static_cast<long long>(st.st_mtim.tv_sec) + parts.tm_gmtoff;
}

// Seconds of a wall-clock time counted like Unix seconds, by the program's
// own calendar.
long long wall(int y, int mo, int d, int h, int mi, int s)
{
    return (dayNumber({y, mo, d}) - UnixEpochDay) * 86400 + h * 3600 + mi * 60 + s;
}

void printRow(const char* method, long files, double seconds, long failures)
{
    std::printf("%-34s %9ld %10.3f %14.0f %9ld\n", method, files, seconds, seconds > 0 ? files / seconds : 0.0,
                failures);
}

}  // namespace

int main(int argc, char** argv)
{
    long count = 100000;
    if (argc > 1) {
        char* end = nullptr;
        count = std::strtol(argv[1], &end, 10);
        if (!end || *end != '\0' || count <= 0) {
            std::fprintf(stderr, "usage: %s [file-count]\n", argv[0]);
            return 2;
        }
    }

    const std::string folder = bench::makeTempFolder("stampwell-bench-");
    if (::chdir(folder.c_str()) != 0)
        bench::fail("chdir " + folder);

    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    const auto createStart = Clock::now();
    for (long i = 0; i < count; ++i) {
        names.push_back(fileName(i));
        const FileDescriptor fd(::open(names.back().c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
        if (!fd)
            bench::fail("create " + names.back());
    }
    const double createSeconds = secondsSince(createStart);

    // The absolute mode of a run: calendar 2021-06-01, spin edits 10:00:00.
    // Two rounds, alternating, so neither method gains from going second.
    LinuxPlatform platform;
    const RegionalSettings regional = RegionalSettings::fromLocale(platform.localeTimeFormats());
    DatePass::Choice choice;
    choice.calendar = encodeDate(2021, 6, 1);
    choice.hours = 10;
    // The rows of the file list, all of them, as the run takes them.
    const RunRows rows(RunRows::ranges(static_cast<int>(names.size()), false, {}),
                       [&names](int row) { return std::string_view(names[static_cast<std::size_t>(row)]); });
    const long long wanted = wall(2021, 6, 1, 10, 0, 0);
    auto moveAway = [&names] {
        for (const std::string& name : names) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, {946684800, 0}};
            ::utimensat(AT_FDCWD, name.c_str(), times, 0);
        }
    };
    auto arrived = [&names, wanted] {
        return localMtime(names.front()) == wanted && localMtime(names[names.size() / 2]) == wanted
            && localMtime(names.back()) == wanted;
    };

    struct Row {
        std::string method;
        double seconds;
        long failures;
    };
    std::vector<Row> table;
    for (int round = 1; round <= 2; ++round) {
        moveAway();
        long passFailures = 0;
        const auto passStart = Clock::now();
        const DatePass::Outcome outcome = DatePass(platform, platform, regional).run(choice, rows);
        const double passSeconds = secondsSince(passStart);
        if (!outcome.error.empty() || !arrived())
            ++passFailures;
        table.push_back({"date pass of a run, round " + std::to_string(round), passSeconds, passFailures});

        moveAway();
        long touchFailures = 0;
        const auto touchStart = Clock::now();
        FILE* pipe = ::popen("xargs -0 touch -m -d '2021-06-01 10:00:00' --", "w");
        if (!pipe)
            bench::fail("popen xargs");
        for (const std::string& name : names)
            std::fwrite(name.c_str(), 1, name.size() + 1, pipe);  // with its NUL
        if (::pclose(pipe) != 0)
            ++touchFailures;
        const double touchSeconds = secondsSince(touchStart);
        if (!arrived())
            ++touchFailures;
        table.push_back({"touch -m via xargs -0, round " + std::to_string(round), touchSeconds, touchFailures});
    }

    const auto removeStart = Clock::now();
    for (const std::string& name : names)
        ::unlink(name.c_str());
    const double removeSeconds = secondsSince(removeStart);
    if (::chdir("/") != 0 || ::rmdir(folder.c_str()) != 0)
        bench::fail("rmdir " + folder);

    std::printf("%ld files in %s (created in %.3f s, removed in %.3f s)\n\n", count, folder.c_str(), createSeconds,
                removeSeconds);
    std::printf("%-34s %9s %10s %14s %9s\n", "method", "files", "seconds", "files/second", "failures");
    long failures = 0;
    for (const Row& row : table) {
        printRow(row.method.c_str(), count, row.seconds, row.failures);
        failures += row.failures;
    }
    return failures == 0 ? 0 : 1;
}
