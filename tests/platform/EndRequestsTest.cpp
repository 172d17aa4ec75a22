// The signals that ask the program to end become requests on a pipe. Each
// case runs in a child process of its own: catching the signals is for the
// whole process, once.
#include "platform/EndRequests.h"

#include "platform/NoReplaceRename.h"
#include "support/FolderContents.h"
#include "support/TempFolder.h"
#include "support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace stampwell {

namespace {

using test::FolderContents;

// Ends the child with exit code n when the check fails: a child ends with
// 0 when every check held, else with the number of the first that failed.
void check(int n, bool holds)
{
    if (!holds)
        ::_exit(n);
}

bool readable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
}

// Waits until the pipe holds `count` bytes: each signal's handler has run.
bool bytesWaitingReach(int fd, int count)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) != 0)
            return false;
        if (waiting >= count)
            return true;
        std::this_thread::yield();
    }
    return false;
}

class EndRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EndRequestsTest, ASignalToTheProcessBecomesOneRequestAndEndsNothing)
{
    const auto child = [] {
        for (const int s : {SIGTERM, SIGHUP, SIGINT})
            ::signal(s, SIG_DFL);
        check(1, EndRequests::descriptor() == -1);
        check(2, EndRequests::catchSignals() == 0);
        EndRequests::answerFromNowOn();
        const int fd = EndRequests::descriptor();
        check(3, fd >= 0);
        check(4, !readable(fd, 0));
        for (const int s : {SIGHUP, SIGINT, SIGTERM}) {
            // A thread of the program's other than the one that answers.
            std::thread([s] { ::kill(::getpid(), s); }).join();
            check(5, readable(fd, 5000));
            check(6, EndRequests::take() == s);
            check(7, !readable(fd, 0));
        }
        // A log-off's SIGTERM and SIGHUP at once: one request, the first.
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
        ::kill(::getpid(), SIGTERM);
        check(8, readable(fd, 5000) && bytesWaitingReach(fd, 3));
        check(9, EndRequests::take() == SIGTERM);
        check(10, EndRequests::take() == 0);
        // The first signal ever taken is the one the program ends by.
        check(11, EndRequests::taken() == SIGHUP);
        check(12, EndRequests::catchSignals() == 0 && EndRequests::descriptor() == fd);
        ::_exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

// Before anything reads the pipe (the window is not there yet), a signal
// ends the program at once by that signal: nothing would ever answer it.
TEST_F(EndRequestsTest, ASignalBeforeTheWindowEndsTheProgram)
{
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
        const auto child = [s] {
            for (const int each : {SIGTERM, SIGHUP, SIGINT})
                ::signal(each, SIG_DFL);
            check(1, EndRequests::catchSignals() == 0);
            // From another thread, as a signal may come to any.
            std::thread([s] { ::kill(::getpid(), s); }).join();
            // Not reached: the signal has ended the process.
            for (;;)
                ::pause();
        };
        EXPECT_EXIT(child(), ::testing::KilledBySignal(s), "") << strsignal(s);
    }
}

TEST_F(EndRequestsTest, ASignalStartedIgnoredStaysIgnored)
{
    const auto child = [] {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        ::signal(SIGTERM, SIG_DFL);
        check(1, EndRequests::catchSignals() == 0);
        EndRequests::answerFromNowOn();
        ::raise(SIGHUP);
        check(2, !readable(EndRequests::descriptor(), 50));
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        check(3, now.sa_handler == SIG_IGN);
        ::raise(SIGTERM);
        check(4, EndRequests::take() == SIGTERM);
        ::_exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EndRequestsTest, EndByEndsTheProcessByTheSignal)
{
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
        const auto child = [s] {
            ::signal(s, SIG_DFL);
            (void)EndRequests::catchSignals();
            // Held by the thread, as during a rename's two steps.
            sigset_t held;
            ::sigemptyset(&held);
            ::sigaddset(&held, s);
            ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
            EndRequests::endBy(s);
        };
        EXPECT_EXIT(child(), ::testing::KilledBySignal(s), "") << strsignal(s);
    }
}

// A signal while a file has its temporary name is taken only once the file
// has its new name: the program answers it after the rename.
TEST_F(EndRequestsTest, ASignalDuringARenamesTwoStepsWaitsForTheSecond)
{
    test::TempFolder folder;
    const auto child = [&folder] {
        test::WorkingFolder inside(folder.path());
        ::signal(SIGTERM, SIG_DFL);
        check(1, EndRequests::catchSignals() == 0);
        EndRequests::answerFromNowOn();
        FolderContents::write(folder.path(), {{"REPORT.TXT", "R"}});
        check(2, ::link("REPORT.TXT", "report.txt") == 0);
        bool takenBetween = true;
        const auto betweenSteps = [&](const std::string&) {
            ::unlink("report.txt");
            ::raise(SIGTERM);
            takenBetween = readable(EndRequests::descriptor(), 50);
        };
        const int rc =
            NoReplaceRename::renameFrom(NoReplaceRename::Method::Atomic, "REPORT.TXT", "report.txt", betweenSteps);
        check(3, rc == 0);
        check(4, !takenBetween);
        check(5, EndRequests::take() == SIGTERM);
        check(6, (FolderContents::read(folder.path()) == FolderContents::Entries{{"report.txt", "R"}}));
        ::_exit(0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace stampwell
