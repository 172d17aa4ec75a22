#include "app/MessageText.h"

namespace stampwell {

std::string MessageText::forErrorBox(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

}  // namespace stampwell
