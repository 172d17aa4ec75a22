// The settings save that runs at every close: Top, Left and Path0..Path29,
// each written at once as a whole-file replacement (new file, flush, rename).
//
//   bench_settings_save [folder] [saves]   (default: a fresh folder in
//                                           $TMPDIR or /tmp; 50 saves)
//
// The folder decides the disk whose flush is measured. Prints the time of
// one save (32 writes), median and extremes, for a save that changes every
// value and for one that changes only the window's place.

#include "platform/LinuxPlatform.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace stampwell;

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

    LinuxPlatform platform;
    const std::string path = platform.systemPathOf(folder + "/" + SettingsPath::FileName);
    std::vector<std::string> history;
    for (int i = 0; i < 30; ++i)
        history.push_back("C:\\home\\user\\Pictures\\2024\\holiday-" + std::to_string(i) + "\\raw");

    // Two closes: one where every slot changes (a history that moved on by
    // one entry, a window that moved), and the usual one where only the
    // window's place changed and the history is as it was.
    for (const bool everySlot : {true, false}) {
        std::vector<double> times;
        for (int s = 0; s < saves; ++s) {
            const int shift = everySlot ? s : 0;
            const auto start = std::chrono::steady_clock::now();
            IniFile ini(platform, path);
            ini.WriteInteger("MainForm", "Top", 98 + s);
            ini.WriteInteger("MainForm", "Left", 279 + shift);
            for (int i = 0; i < 30; ++i)
                ini.WriteString("UsedPaths", "Path" + std::to_string(i),
                                history[static_cast<std::size_t>((i + shift) % 30)]);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("settings save of 30 entries (32 writes), %s, in %s\n",
                    everySlot ? "every value changed" : "only Top changed", folder.c_str());
        std::printf("  saves: %d\n  per save: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n", saves, median,
                    times.front(), times.back());
    }

    if (madeFolder) {
        ::unlink((folder + "/" + SettingsPath::FileName).c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
