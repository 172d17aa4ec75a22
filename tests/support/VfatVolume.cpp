#include "support/VfatVolume.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace stampwell::test {

namespace {

using namespace std::chrono_literals;

// Starts a program found on PATH with its output silenced; -1 when it
// cannot be started.
pid_t start(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Exit status of a program run to its end; -1 when it cannot be started.
int run(const std::vector<std::string>& args)
{
    const pid_t pid = start(args);
    if (pid < 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first of several ways of running a program that succeeds.
bool runAny(std::initializer_list<std::vector<std::string>> ways)
{
    for (const auto& args : ways)
        if (run(args) == 0)
            return true;
    return false;
}

dev_t deviceOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

}  // namespace

VfatVolume::VfatVolume(const std::string& folder) : image_(folder + "/vfat.img"), mountPoint_(folder + "/volume")
{
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "no usable /dev/fuse";
        return;
    }
    const std::string size = "8192";  // KiB
    if (!runAny({{"mkfs.vfat", "-C", image_, size},
                 {"/usr/sbin/mkfs.vfat", "-C", image_, size},
                 {"/sbin/mkfs.vfat", "-C", image_, size}})) {
        problem_ = "mkfs.vfat (dosfstools) could not make an image";
        return;
    }
    if (::mkdir(mountPoint_.c_str(), 0755) != 0) {
        problem_ = "cannot make the mount point";
        return;
    }
    mount();
}

VfatVolume::~VfatVolume()
{
    unmount();
}

bool VfatVolume::mount()
{
    // In the foreground, so that the daemon stays this process's child and
    // its end can be waited for.
    daemon_ = start({"fusefat", "-f", "-o", "rw+", image_, mountPoint_});
    if (daemon_ < 0) {
        problem_ = "fusefat could not be started";
        return false;
    }
    const dev_t outside = deviceOf(image_);
    for (auto waited = 0ms; waited < 5000ms; waited += 10ms) {
        const dev_t inside = deviceOf(mountPoint_);
        if (inside != 0 && inside != outside)
            return true;
        int status = 0;
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            problem_ = "fusefat could not mount the image";
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    problem_ = "fusefat did not mount the image in time";
    unmount();
    return false;
}

void VfatVolume::unmount()
{
    if (daemon_ <= 0)
        return;
    runAny({{"fusermount", "-u", mountPoint_}, {"fusermount3", "-u", mountPoint_}, {"umount", mountPoint_}});
    int status = 0;
    for (auto waited = 0ms; waited < 5000ms; waited += 10ms) {
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(daemon_, SIGTERM);
    ::waitpid(daemon_, &status, 0);
    daemon_ = -1;
    runAny({{"umount", "-l", mountPoint_}});
}

bool VfatVolume::remount()
{
    unmount();
    return mount();
}

}  // namespace stampwell::test
