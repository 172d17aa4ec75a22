#include "platform/DisplayProbe.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

#include "platform/FileDescriptor.h"

namespace stampwell {

namespace {

// Waits for readable data on `fd` for at most `wait`.
bool readableWithin(int fd, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (n > 0)
            return (p.revents & POLLIN) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

bool DisplayProbe::xAnswers(const std::string& display, std::chrono::milliseconds wait)
{
    // The toolkit's own way to the server: the same library, the same
    // reading of DISPLAY and the same authority. The library waits for the
    // server's answer without end, so it waits in a thread of its own, left
    // behind when the server does not answer in time.
    struct Answer {
        std::mutex lock;
        std::condition_variable given;
        std::optional<bool> answers;
    };
    const auto answer = std::make_shared<Answer>();
    std::thread([answer, display] {
        xcb_connection_t* connection = ::xcb_connect(display.c_str(), nullptr);
        const bool answers = ::xcb_connection_has_error(connection) == 0;
        ::xcb_disconnect(connection);
        const std::lock_guard guard(answer->lock);
        answer->answers = answers;
        answer->given.notify_all();
    }).detach();
    std::unique_lock guard(answer->lock);
    answer->given.wait_for(guard, wait, [&] { return answer->answers.has_value(); });
    return answer->answers.value_or(false);
}

bool DisplayProbe::waylandAnswers(const std::string& socketPath, std::chrono::milliseconds wait)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    // wl_display.sync (object 1, request 0, 12 bytes) with a new callback
    // object 2, in the machine's byte order as the protocol has it: a
    // compositor answers with the callback's "done".
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    if (::send(socket.get(), sync, sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync))
        return false;
    if (!readableWithin(socket.get(), wait))
        return false;
    char byte;
    return ::recv(socket.get(), &byte, 1, MSG_PEEK) == 1;
}

}  // namespace stampwell
