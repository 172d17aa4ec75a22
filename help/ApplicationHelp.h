#pragma once

#include <string>

#include "help/HelpRequest.h"

namespace stampwell {

class HelpService;

// The application's help: its help file, set once at start, and the service
// that carries the requests. Every help request of the window goes through
// here, so it always names the application's help file.
class ApplicationHelp {
public:
    static void setHelpFile(std::string path);
    static const std::string& helpFile();

    // The service is not owned; nullptr drops every request.
    static void setService(HelpService* service);
    static HelpService* service();

    // Dropped, without a message, while no help file is set.
    static bool request(const HelpRequest& request);
    // Program end: tells the viewer it is no longer needed.
    static void release();
    static bool openUrl(const std::string& url);
};

}  // namespace stampwell
