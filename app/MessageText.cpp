#include "app/MessageText.h"

namespace stampwell {

std::string MessageText::forErrorBox(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string MessageText::cannotOpenFolder(const std::string& folder, const std::string& reason)
{
    std::string shown;
    for (const char c : folder)
        shown += c == '\0' ? std::string("%00") : std::string(1, c);
    return "Unable to open the folder " + shown + ": " + reason;
}

std::string MessageText::nulInName()
{
    return "A name cannot hold the character NUL (%00)";
}

std::string MessageText::leftUnderTemporaryName(const std::string& name, const std::string& newName,
                                                const std::string& leftAt)
{
    return "Unable to rename " + name + " to " + newName + ", or back: the file is now named " + leftAt;
}

}  // namespace stampwell
