/*
 * Makes a throwaway system account and runs commands under its ids. The constructor stops at the
 * first thing it lacks and says so in why_; run() works only once made_ is set, and the destructor
 * removes the account whenever useradd succeeded.
 */
#include "support/OtherUser.h"

#include <atomic>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace stampwell::test {

namespace {

// Runs a program by its path with the arguments given; its exit status.
int runProgram(const std::vector<std::string>& command)
{
    // execvp wants writable strings, hence the copy. The list is complete before the fork, so the
    // child has nothing to do but start the program; 127 is the shell's status for a command that
    // cannot be run.
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool executable(const char* path)
{
    return ::access(path, X_OK) == 0;
}

}  // namespace

OtherUser::OtherUser()
{
    if (::geteuid() != 0) {
        why_ = "needs root to make another user";
        return;
    }
    for (const char* tool : {"/usr/sbin/useradd", "/usr/sbin/userdel", "/usr/bin/setpriv"})
        if (!executable(tool)) {
            why_ = std::string("needs ") + tool;
            return;
        }
    static std::atomic<int> count{0};
    // The process id keeps test programs running side by side apart, the count several objects in
    // one process: "swtest4242x0", then "swtest4242x1".
    name_ = "swtest" + std::to_string(::getpid()) + "x" + std::to_string(count++);
    if (runProgram({"/usr/sbin/useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", name_}) != 0) {
        why_ = "useradd " + name_ + " failed";
        return;
    }
    // Set before the lookup, so the account is removed even when the lookup fails.
    added_ = true;
    const passwd* entry = ::getpwnam(name_.c_str());
    // A user id of 0 is turned down because commands would then run as root.
    if (!entry || entry->pw_uid == 0) {
        why_ = "no entry for " + name_ + " after useradd";
        return;
    }
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
    made_ = true;
}

OtherUser::~OtherUser()
{
    if (added_)
        runProgram({"/usr/sbin/userdel", name_});
}

int OtherUser::run(const std::vector<std::string>& command) const
{
    if (!made_)
        return -1;
    // no-new-privs keeps set-user-ID programs from raising rights again, and "--" ends setpriv's
    // own options, so the command's arguments are not taken for them.
    std::vector<std::string> full = {"/usr/bin/setpriv",
                                     "--reuid=" + std::to_string(uid_),
                                     "--regid=" + std::to_string(gid_),
                                     "--clear-groups",
                                     "--inh-caps=-all",
                                     "--no-new-privs",
                                     "--"};
    full.insert(full.end(), command.begin(), command.end());
    return runProgram(full);
}

}  // namespace stampwell::test
