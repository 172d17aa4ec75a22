// Prints the running program's path as the Linux layer reports it, with C:
// as "/" and no other drive. Tests run copies of it from odd places.
#include <cstdio>
#include <string>

#include "platform/LinuxPlatform.h"

int main()
{
    stampwell::LinuxPlatform::Config config;
    config.mountInfo = [] { return std::string("20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"); };
    config.byLabelFolder = "/nonexistent-by-label";
    config.sysBlockFolder = "/nonexistent-sys-block";
    stampwell::LinuxPlatform platform(config);
    const std::string file = platform.programFile();
    std::fwrite(file.data(), 1, file.size(), stdout);
    return 0;
}
