/*
 * Keeps the help file's path and the service pointer in two static slots shared by all the calls.
 * A request is passed on only once both are set, while openUrl needs just the service.
 */
#include "help/ApplicationHelp.h"

#include <utility>

#include "help/HelpService.h"

namespace stampwell {

namespace {

std::string& fileSlot()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static std::string file;
    return file;
}

HelpService*& serviceSlot()
{
    static HelpService* service = nullptr;
    return service;
}

}  // namespace

void ApplicationHelp::setHelpFile(std::string path)
{
    fileSlot() = std::move(path);
}

const std::string& ApplicationHelp::helpFile()
{
    return fileSlot();
}

void ApplicationHelp::setService(HelpService* service)
{
    serviceSlot() = service;
}

HelpService* ApplicationHelp::service()
{
    return serviceSlot();
}

bool ApplicationHelp::request(const HelpRequest& request)
{
    if (fileSlot().empty() || !serviceSlot())
        return false;
    return serviceSlot()->request(fileSlot(), request);
}

void ApplicationHelp::release()
{
    request(HelpRequest::release());
}

bool ApplicationHelp::openUrl(const std::string& url)
{
    return serviceSlot() && serviceSlot()->openUrl(url);
}

}  // namespace stampwell
