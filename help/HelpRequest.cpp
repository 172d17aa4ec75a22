/*
 * Builds each kind of request with the fields it does not use set to zero or empty, so that two
 * requests of one kind compare equal, and writes a request out as text.
 */
#include "help/HelpRequest.h"

#include <utility>

namespace stampwell {

HelpRequest HelpRequest::showTopic(unsigned long number)
{
    return {Command::Topic, number, {}};
}

HelpRequest HelpRequest::release()
{
    return {Command::Release, 0, {}};
}

HelpRequest HelpRequest::showFile()
{
    return {Command::ShowFile, 0, {}};
}

HelpRequest HelpRequest::contents()
{
    return {Command::Contents, 0, {}};
}

HelpRequest HelpRequest::runMacro(std::string text)
{
    return {Command::Macro, 0, std::move(text)};
}

std::string HelpRequest::text() const
{
    switch (command) {
    case Command::Topic: return "topic " + std::to_string(topic);
    case Command::Release: return "release";
    case Command::ShowFile: return "show file";
    case Command::Contents: return "contents";
    case Command::Macro: return "macro " + macro;
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

}  // namespace stampwell
