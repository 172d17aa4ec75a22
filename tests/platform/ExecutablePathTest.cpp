#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

using stampwell::test::TempFolder;

namespace {

std::string outputOf(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace

// The settings file and the help are found from the program file's folder,
// so its path must be the real one however the program was started, and its
// bytes as they are: a folder named "a\b" is one name.
TEST(ExecutablePath, RealPathBehindLinksAndLongerThan260Characters)
{
    TempFolder t;
    std::string folder = t.path();
    while (folder.size() < 400)
        folder += "/" + std::string(60, 'e');
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/stampwell";
    std::filesystem::copy_file(PRINT_EXECUTABLE, program);
    std::filesystem::create_symlink(program, t.file("link"));
    std::filesystem::create_directory_symlink(folder, t.file("folderlink"));

    const struct {
        std::string started;
    } cases[] = {{program}, {t.file("link")}, {t.file("folderlink") + "/stampwell"}};
    for (const auto& c : cases)
        EXPECT_EQ(outputOf("'" + c.started + "'"), program) << c.started;
}

TEST(ExecutablePath, AFolderNameWithABackslashIsOneName)
{
    TempFolder t;
    const std::string folder = t.makeFolder("a\\b");
    t.makeFolder("a");
    t.makeFolder("a/b");  // the decoy a "\\" split would reach
    const std::string program = folder + "/stampwell";
    std::filesystem::copy_file(PRINT_EXECUTABLE, program);
    EXPECT_EQ(outputOf("'" + program + "'"), program);
}
