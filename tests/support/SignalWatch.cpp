/*
 * Answers whether two names existed at the very moment a signal arrived. The constructor clears
 * the file-level state and installs the handler, which looks up the names given to lookFor and
 * sets the flags that the getters read. The destructor puts the previous action back.
 */
#include "support/SignalWatch.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace stampwell::test {

namespace {

volatile sig_atomic_t deliveredFlag = 0;
volatile sig_atomic_t firstFlag = 0;
volatile sig_atomic_t secondFlag = 0;
char firstName[512];
char secondName[512];

bool exists(const char* name)
{
    struct stat st {};
    // An empty name counts as absent, and a symbolic link counts as existing even when its target
    // is gone.
    return name[0] != '\0' && ::fstatat(AT_FDCWD, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

extern "C" void noteDelivery(int)
{
    firstFlag = exists(firstName);
    secondFlag = exists(secondName);
    // Set last, so that once it reads 1 both answers are in.
    deliveredFlag = 1;
}

void copyName(char* to, const std::string& from)
{
    // Leaves room for the terminator: a 600-byte name is cut to its first 511 bytes.
    const std::size_t n = from.size() < 511 ? from.size() : 511;
    std::memcpy(to, from.data(), n);
    to[n] = '\0';
}

}  // namespace

SignalWatch::SignalWatch(int signal) : signal_(signal)
{
    deliveredFlag = 0;
    firstFlag = 0;
    secondFlag = 0;
    firstName[0] = secondName[0] = '\0';
    struct sigaction watch {};
    watch.sa_handler = noteDelivery;
    ::sigemptyset(&watch.sa_mask);
    ::sigaction(signal_, &watch, &previous_);
}

SignalWatch::~SignalWatch()
{
    ::sigaction(signal_, &previous_, nullptr);
}

void SignalWatch::lookFor(const std::string& first, const std::string& second)
{
    copyName(firstName, first);
    copyName(secondName, second);
}

bool SignalWatch::delivered() const
{
    return deliveredFlag != 0;
}
bool SignalWatch::firstExisted() const
{
    return firstFlag != 0;
}
bool SignalWatch::secondExisted() const
{
    return secondFlag != 0;
}

}  // namespace stampwell::test
