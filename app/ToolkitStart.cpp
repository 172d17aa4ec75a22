#include "app/ToolkitStart.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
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

std::mutex lock;
std::vector<HeldMessage> held;
QtMessageHandler previous = nullptr;
std::vector<std::string> platforms;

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
    const std::string line = NoDisplay::line(platforms, environment(),
                                             {.x = &DisplayProbe::xAnswers, .wayland = &DisplayProbe::waylandAnswers});
    if (!line.empty()) {
        const std::string out = line + "\n";
        const ssize_t written = ::write(STDERR_FILENO, out.data(), out.size());
        static_cast<void>(written);
        // Nothing of the toolkit is left to end properly.
        ::_exit(1);
    }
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
}

ToolkitStart::~ToolkitStart()
{
    release();
}

void ToolkitStart::release()
{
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
