#pragma once

#include <string>

#include "help/HelpRequest.h"

namespace stampwell {

// Where help and home-page requests go: the help viewer and the desktop's
// browser in the program, a recorder in tests. Neither call waits for the
// viewer's or the browser's window; the results say only whether the
// request was taken.
class HelpService {
public:
    virtual ~HelpService() = default;

    virtual bool request(const std::string& helpFile, const HelpRequest& request) = 0;
    virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace stampwell
