#include "app/ToolkitStart.h"

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/NoDisplay.h"
#include "platform/DisplayProbe.h"

namespace stampwell {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// How long the toolkit may take to start before the displays it would use
// are asked whether they answer, and how long each may take to answer.
constexpr std::chrono::seconds GiveUpAfter{5};
constexpr std::chrono::seconds AnswerWithin{3};

std::mutex lock;
std::vector<HeldMessage> held;
QtMessageHandler previous = nullptr;
std::vector<std::string> platforms;

// The watch over a start that does not end: `started` once the toolkit
// stands; the watch reads it under `watchLock`.
std::mutex watchLock;
std::condition_variable startEnded;
bool started = false;
std::thread watch;

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

NoDisplay::Environment environment()
{
    return {.qpaPlatform = variable("QT_QPA_PLATFORM"),
            .sessionType = variable("XDG_SESSION_TYPE"),
            .currentDesktop = variable("XDG_CURRENT_DESKTOP"),
            .sessionDesktop = variable("XDG_SESSION_DESKTOP"),
            .display = variable("DISPLAY"),
            .waylandDisplay = variable("WAYLAND_DISPLAY"),
            .runtimeFolder = variable("XDG_RUNTIME_DIR")};
}

NoDisplay::Probes timedProbes()
{
    return {.x = [](const std::string& d) { return DisplayProbe::xAnswers(d, AnswerWithin); },
            .wayland = [](const std::string& p) { return DisplayProbe::waylandAnswers(p, AnswerWithin); }};
}

// Says the line and ends: nothing of the toolkit is left to end properly.
[[noreturn]] void endWith(const std::string& line)
{
    const std::string out = line + "\n";
    const ssize_t written = ::write(STDERR_FILENO, out.data(), out.size());
    static_cast<void>(written);
    ::_exit(1);
}

// A display that takes the connection and never answers would hold the
// start for ever: once the start has taken long, the displays are asked,
// and when none of them answers the start is given up, as where there is
// none. A start that is slow for another reason (a font cache being
// built) goes on.
void watchTheStart(const NoDisplay::Environment& env)
{
    std::unique_lock guard(watchLock);
    while (!startEnded.wait_for(guard, GiveUpAfter, [] { return started; })) {
        guard.unlock();
        const std::string line = NoDisplay::line(platforms, env, timedProbes());
        guard.lock();
        if (started)
            return;
        if (!line.empty())
            endWith(line);
    }
}

void passOn(QtMessageHandler to, const std::vector<HeldMessage>& messages)
{
    for (const HeldMessage& m : messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(), m.category.c_str());
        to(m.type, context, m.text);
    }
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        const std::lock_guard guard(lock);
        held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                        context.category ? context.category : "", context.line, text});
        return;
    }
    // No platform could start.
    const std::string line = NoDisplay::line(platforms, environment(), timedProbes());
    if (!line.empty())
        endWith(line);
    // Another fault: the toolkit tells it as it would have, and ends.
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard guard(lock);
        messages.swap(held);
    }
    passOn(previous, messages);
    previous(type, context, text);
}

}  // namespace

ToolkitStart::ToolkitStart(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    platforms = NoDisplay::platforms(arguments, environment());
    previous = qInstallMessageHandler(&hold);
    started = false;
    watch = std::thread(watchTheStart, environment());
}

ToolkitStart::~ToolkitStart()
{
    release();
}

void ToolkitStart::release()
{
    if (watch.joinable()) {
        {
            const std::lock_guard guard(watchLock);
            started = true;
        }
        startEnded.notify_all();
        watch.join();
    }
    if (!previous)
        return;
    qInstallMessageHandler(previous);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard guard(lock);
        messages.swap(held);
    }
    passOn(previous, messages);
    previous = nullptr;
}

}  // namespace stampwell
