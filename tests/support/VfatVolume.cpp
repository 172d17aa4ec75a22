#include "support/VfatVolume.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace stampwell::test {

namespace {

using namespace std::chrono_literals;

// Starts a program found on PATH with its output silenced, with `extra`
// (NAME=value) added to this process's environment; -1 when it cannot be
// started.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& extra = {})
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    for (const std::string& e : extra)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Exit status of a program run to its end; -1 when it cannot be started.
int run(const std::vector<std::string>& args, const std::vector<std::string>& extra = {})
{
    const pid_t pid = start(args, extra);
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

// Whether a program is on PATH or in the system's folders.
bool installed(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::string folders = std::string(path ? path : "") + ":/usr/sbin:/sbin";
    for (std::size_t from = 0; from <= folders.size();) {
        std::size_t to = folders.find(':', from);
        if (to == std::string::npos)
            to = folders.size();
        if (to > from && ::access((folders.substr(from, to - from) + "/" + tool).c_str(), X_OK) == 0)
            return true;
        from = to + 1;
    }
    return false;
}

}  // namespace

VfatVolume::VfatVolume(const std::string& folder) : VfatVolume(folder, std::string()) {}

VfatVolume::VfatVolume(const std::string& folder, const std::string& contents)
    : image_(folder + "/vfat.img"), mountPoint_(folder + "/volume")
{
    std::vector<std::pair<const char*, const char*>> tools{{"mkfs.vfat", "dosfstools"}, {"fusefat", "fusefat"}};
    if (!contents.empty())
        tools.emplace_back("mcopy", "mtools");
    for (const auto& [tool, package] : tools)
        if (!installed(tool)) {
            problem_ = std::string("no ") + tool + " (" + package + ")";
            lacking_ = true;
            return;
        }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "no usable /dev/fuse";
        lacking_ = true;
        return;
    }
    // fusefat (0.1a) loses files and gives one a folder's bytes when a
    // rename puts a name's entries in a folder's next cluster: with clusters
    // of 32 KiB a folder holds 1024 entries in its first. The root folder is
    // no cluster chain.
    std::vector<std::string> options{"-C", image_, "8192"};  // KiB
    if (!contents.empty())
        options.insert(options.begin(), {"-s", "64"});
    const auto mkfs = [&options](const char* program) {
        std::vector<std::string> args{program};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    };
    if (!runAny({mkfs("mkfs.vfat"), mkfs("/usr/sbin/mkfs.vfat"), mkfs("/sbin/mkfs.vfat")})) {
        problem_ = "mkfs.vfat (dosfstools) could not make an image";
        return;
    }
    // Unchecked: mtools may refuse an image whose geometry is no floppy's.
    if (!contents.empty() && run({"mcopy", "-s", "-Q", "-i", image_, contents, "::"}, {"MTOOLS_SKIP_CHECK=1"}) != 0) {
        problem_ = "mcopy could not put the files onto the image";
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
