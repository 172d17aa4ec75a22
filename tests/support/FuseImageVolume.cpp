/*
 * Builds a small exFAT or NTFS volume in an image file and mounts it through its FUSE driver, with
 * outside tools doing the work. The constructor goes step by step: check the tools and /dev/fuse,
 * make and format the image, mount it, then wait until the mount point shows another device number
 * than the folder around it. A step that fails leaves its reason in problem_ and ends the
 * constructor with mounted_ false. Unmounting waits for the device number to change back.
 */
#include "support/FuseImageVolume.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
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

// Runs a program found on PATH (or in the system's folders) to its end, its
// output going to `out` (nothing where null); its exit status, -1 when it
// cannot be started.
int run(const std::vector<std::string>& args, std::string* out = nullptr)
{
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // null ends the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Close-on-exec keeps both pipe ends out of the program; the copy that dup2 makes as its
    // standard output stays open.
    int pipeEnds[2] = {-1, -1};
    if (out && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> env;
    const std::string path = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    env.push_back(const_cast<char*>(path.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go first, or the read below would never come to the end of the
    // output. Reading comes before waitpid because a program that fills the pipe would otherwise
    // block and never exit.
    if (out) {
        ::close(pipeEnds[1]);
        char buffer[256];
        ssize_t n = 0;
        while (rc == 0 && ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                out->append(buffer, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
    }
    if (rc != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A program ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives 0 when the path cannot be looked at, which the constructor's wait takes as "not there
// yet".
dev_t deviceOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

// Looks in the same four folders that run() hands to its programs as PATH.
bool toolMissing(const std::string& tool)
{
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (::access((folder + tool).c_str(), X_OK) == 0)
            return false;
    return true;
}

}  // namespace

FuseImageVolume::FuseImageVolume(const std::string& folder, Kind kind)
    : image_(folder + (kind == Kind::Exfat ? "/exfat.img" : "/ntfs.img")), mountPoint_(folder + "/volume")
{
    const bool exfat = kind == Kind::Exfat;
    for (const char* tool : exfat ? std::vector<const char*>{"mkfs.exfat", "mount.exfat-fuse", "losetup"}
                                  : std::vector<const char*>{"mkntfs", "ntfs-3g", "setfattr"})
        if (toolMissing(tool)) {
            problem_ = std::string("no ") + tool + (exfat ? " (exfatprogs, exfat-fuse, mount)" : " (ntfs-3g, attr)");
            return;
        }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        problem_ = "no usable /dev/fuse";
        return;
    }
    // The file must have its size before it is formatted, since the file system is laid out to
    // fill it. The || stops at the first failure.
    if (run({"truncate", "-s", "16M", image_}) != 0
        || run(exfat ? std::vector<std::string>{"mkfs.exfat", image_}
                     : std::vector<std::string>{"mkntfs", "-F", "-q", "-f", image_})
            != 0) {
        problem_ = "the image could not be made";
        return;
    }
    if (::mkdir(mountPoint_.c_str(), 0755) != 0) {
        problem_ = "cannot make the mount point";
        return;
    }
    std::string source = image_;
    if (exfat) {
        // exfat-fuse takes block devices only.
        std::string device;
        if (run({"losetup", "--find", "--show", image_}, &device) != 0 || device.empty()) {
            problem_ = "no loop device to be had (losetup)";
            return;
        }
        // losetup prints the device with a line end: "/dev/loop3\n" becomes "/dev/loop3". Without
        // a line end, find gives npos and substr keeps the whole text.
        source = device.substr(0, device.find('\n'));
    }
    const int rc = run(exfat ? std::vector<std::string>{"mount.exfat-fuse", source, mountPoint_}
                             : std::vector<std::string>{"ntfs-3g", source, mountPoint_});
    // Done before rc is looked at, so that a failed mount gives its loop device back too.
    if (exfat) {
        // Freed once the driver lets it go.
        static_cast<void>(run({"losetup", "--detach", source}));
    }
    if (rc != 0) {
        problem_ = exfat ? "exfat-fuse could not mount the image" : "ntfs-3g could not mount the image";
        return;
    }
    const dev_t outside = deviceOf(folder);
    // Up to 500 looks, 10 ms apart. The driver's command may return before the mount can be seen,
    // and until then the mount point has the device number of the folder it lies in.
    for (auto waited = 0ms; waited < 5000ms; waited += 10ms) {
        const dev_t inside = deviceOf(mountPoint_);
        if (inside != 0 && inside != outside) {
            mounted_ = true;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    // unmount() does nothing unless mounted_ is set, so it is set here just to get a late or
    // half-made mount taken down; unmount() clears it again.
    problem_ = "the volume did not show in time";
    mounted_ = true;
    unmount();
}

FuseImageVolume::~FuseImageVolume()
{
    unmount();
}

void FuseImageVolume::unmount()
{
    if (!mounted_)
        return;
    // Cleared first, so the destructor's call after a timeout in the constructor finds nothing
    // left to do.
    mounted_ = false;
    // Each command runs only when the one before it failed. The last, a lazy umount, takes the
    // volume out of the tree even while something still uses it.
    if (run({"umount", mountPoint_}) != 0 && run({"fusermount3", "-u", mountPoint_}) != 0
        && run({"fusermount", "-u", mountPoint_}) != 0)
        static_cast<void>(run({"umount", "-l", mountPoint_}));
    // The driver ends on its own once the volume is gone.
    const dev_t folder = deviceOf(image_);
    // The image lies beside the mount point, so equal device numbers mean that the plain folder is
    // back. A failed look gives 0 and the wait goes on, for 5 seconds of sleep at most.
    for (auto waited = 0ms; waited < 5000ms && deviceOf(mountPoint_) != folder; waited += 10ms)
        std::this_thread::sleep_for(10ms);
}

}  // namespace stampwell::test
