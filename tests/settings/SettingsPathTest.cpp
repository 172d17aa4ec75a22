#include <gtest/gtest.h>

#include "settings/SettingsPath.h"

using namespace stampwell;

TEST(SettingsPath, BesideTheExecutable)
{
    const std::string longFolder = "C:\\" + std::string(300, 'd');
    const struct {
        std::string exe;
        std::string settings;
    } cases[] = {
        {"C:\\usr\\bin\\stampwell", "C:\\usr\\bin\\Stampwell.INI"},
        {"C:\\stampwell", "C:\\Stampwell.INI"},
        {"D:stampwell", "D:Stampwell.INI"},
        {"D:\\caf\xe9\\stampwell", "D:\\caf\xe9\\Stampwell.INI"},
        {longFolder + "\\stampwell", longFolder + "\\Stampwell.INI"},
        {"stampwell", "Stampwell.INI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsPath::besideExecutable(c.exe), c.settings) << c.exe;
}
