#include "platform/LinkText.h"

#include "platform/ErrorCodes.h"

#include <unistd.h>
#include <utility>

namespace stampwell {

int LinkText::read(int folder, const std::string& name, std::string& out)
{
    // Grows until the text fits with room to spare: a text that fills the
    // buffer may have been cut.
    std::string text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
        if (n < 0)
            return lastSystemError();
        if (static_cast<std::size_t>(n) < text.size()) {
            text.resize(static_cast<std::size_t>(n));
            break;
        }
        text.resize(text.size() * 2);
    }
    out = std::move(text);
    return syserr::Success;
}

}  // namespace stampwell
