// The settings file as the program finds, loads and saves it, for tests that
// run copies of this program from other places and as other users.
//
//   stampwell_settings_probe where       prints the settings file's path
//   stampwell_settings_probe load        prints the history, one entry a line
//   stampwell_settings_probe save TAG    saves Top, Left and a history of 30
//                                        entries C:\TAG\0 .. C:\TAG\29
// A failed save prints its message and ends with 1.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/LinuxPlatform.h"
#include "settings/IniFile.h"
#include "settings/SettingsPath.h"

using namespace stampwell;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    LinuxPlatform::Config config;
    config.mountInfo = [] { return std::string("20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"); };
    config.byLabelFolder = "/nonexistent-by-label";
    config.sysBlockFolder = "/nonexistent-sys-block";
    LinuxPlatform platform(config);
    const std::string path = SettingsPath::of(platform);
    if (mode == "where") {
        std::fwrite(path.data(), 1, path.size(), stdout);
        return 0;
    }
    IniFile ini(platform, path);
    if (mode == "load") {
        for (int i = 0; i < 30; ++i) {
            const std::string entry = ini.ReadString("UsedPaths", "Path" + std::to_string(i), "");
            if (!entry.empty())
                std::printf("%s\n", entry.c_str());
        }
        return 0;
    }
    if (mode == "save" && argc == 3) {
        try {
            ini.WriteInteger("MainForm", "Top", 98);
            ini.WriteInteger("MainForm", "Left", 279);
            for (int i = 0; i < 30; ++i)
                ini.WriteString("UsedPaths", "Path" + std::to_string(i),
                                "C:\\" + std::string(argv[2]) + "\\" + std::to_string(i));
            ini.UpdateFile();
        } catch (const std::exception& e) {
            std::fputs(e.what(), stdout);
            return 1;
        }
        return 0;
    }
    return 2;
}
