// The settings file's load at start and save at every close: Top, Left and
// Path0..Path29, read from one reading of the file and written with one
// whole-file replacement (new file, flush, rename).
//
//   bench_settings_save [folder] [saves] [megabytes]
//                       (default: a fresh folder in $TMPDIR or /tmp; 50
//                        saves; 50 MB)
//
// The folder decides the disk whose flush is measured. Prints the time of
// one save, median and extremes, for a save that changes every value and
// for one that changes only the window's place; then the time of one load
// and one save of a settings file that another program has grown to the
// size given, once with its own lines in a section of their own and once
// inside the history's section.

#include "platform/LinuxPlatform.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace stampwell;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// As the window's close: 32 writes, one update.
void save(WholeFileStore& files, const std::string& path, int top, const std::vector<std::string>& history)
{
    IniFile ini(files, path);
    ini.WriteInteger("MainForm", "Top", top);
    ini.WriteInteger("MainForm", "Left", 279);
    for (int i = 0; i < 30; ++i)
        ini.WriteString("UsedPaths", "Path" + std::to_string(i), history[static_cast<std::size_t>(i)]);
    ini.UpdateFile();
}

// As the window's start: 32 reads from one reading of the file.
std::size_t load(WholeFileStore& files, const std::string& path)
{
    IniFile ini(files, path);
    std::size_t seen = static_cast<std::size_t>(ini.ReadInteger("MainForm", "Top", 0))
        + static_cast<std::size_t>(ini.ReadInteger("MainForm", "Left", 0));
    for (int i = 0; i < 30; ++i)
        seen += ini.ReadString("UsedPaths", "Path" + std::to_string(i), "").size();
    return seen;
}

void printTimes(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %s: median %.2f ms, fastest %.2f ms, slowest %.2f ms (%zu runs)\n", what, times[times.size() / 2],
                times.front(), times.back(), times.size());
}

// Lines of another program's, about 100 bytes each, to `bytes` in all.
std::string otherLines(std::size_t bytes)
{
    std::string out;
    out.reserve(bytes + 128);
    for (long i = 0; out.size() < bytes; ++i)
        out += "other" + std::to_string(i) + "=" + std::string(90, static_cast<char>('a' + i % 26)) + "\n";
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    bool madeFolder = false;
    if (argc > 1) {
        folder = argv[1];
    } else {
        folder = bench::makeTempFolder("stampwell-bench-");
        madeFolder = true;
    }
    const int saves = argc > 2 ? std::atoi(argv[2]) : 50;
    const long megabytes = argc > 3 ? std::atol(argv[3]) : 50;

    LinuxPlatform platform;
    const std::string path = folder + "/" + SettingsPath::FileName;
    std::vector<std::string> history;
    for (int i = 0; i < 30; ++i)
        history.push_back("C:\\home\\user\\Pictures\\2024\\holiday-" + std::to_string(i) + "\\raw");
    const auto shifted = [&history](int shift) {
        std::vector<std::string> out;
        for (int i = 0; i < 30; ++i)
            out.push_back(history[static_cast<std::size_t>((i + shift) % 30)]);
        return out;
    };

    // Two closes: one where every slot changes (a history that moved on by
    // one entry, a window that moved), and the usual one where only the
    // window's place changed and the history is as it was.
    for (const bool everySlot : {true, false}) {
        std::vector<double> times;
        for (int s = 0; s < saves; ++s) {
            const auto start = Clock::now();
            save(platform, path, 98 + s, shifted(everySlot ? s : 0));
            times.push_back(millisecondsSince(start));
        }
        std::printf("settings save of 30 entries (32 values, one replacement), %s, in %s\n",
                    everySlot ? "every value changed" : "only Top changed", folder.c_str());
        printTimes("per save", times);
    }

    // A file another program has grown, with its lines kept by every save.
    const std::string other = otherLines(static_cast<std::size_t>(megabytes) << 20);
    const std::string head = "[MainForm]\nTop=98\nLeft=279\n[UsedPaths]\n";
    std::string slots;
    for (int i = 0; i < 30; ++i)
        slots += "Path" + std::to_string(i) + "=" + history[static_cast<std::size_t>(i)] + "\n";
    const struct {
        const char* shape;
        std::string text;
    } shapes[] = {
        {"its lines in a section of their own", head + slots + "[Other]\n" + other},
        {"its lines inside [UsedPaths]", head + other + slots},
    };
    const int bigRuns = std::max(1, std::min(saves, 5));
    for (const auto& shape : shapes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << shape.text;
        std::vector<double> loads, savesTimes;
        std::size_t seen = 0;
        for (int r = 0; r < bigRuns; ++r) {
            auto start = Clock::now();
            seen += load(platform, path);
            loads.push_back(millisecondsSince(start));
            start = Clock::now();
            save(platform, path, 100 + r, shifted(r + 1));
            savesTimes.push_back(millisecondsSince(start));
        }
        std::printf("settings file of %.1f MB, %s (%zu bytes read back)\n",
                    static_cast<double>(shape.text.size()) / (1 << 20), shape.shape, seen);
        printTimes("load (32 values)", loads);
        printTimes("save (32 values, every one changed)", savesTimes);
    }

    if (madeFolder) {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
