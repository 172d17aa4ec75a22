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
    return "Unable to open the folder " + folder + ": " + reason;
}

}  // namespace stampwell
