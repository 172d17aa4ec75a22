#pragma once

#include <memory>
#include <string>

#include "help/HelpService.h"
#include "platform/ProgramPlaces.h"

namespace stampwell {

class HelpViewer;

// The program's help service: requests go to a help viewer window of the
// program's own, opened at the first request, and web addresses to the
// desktop's open action. Where the help file is missing or cannot be read,
// the viewer's window says so. Search indexes that cannot be used where the
// help lies are built in the user's cache, found through `places`.
class HelpViewerService : public HelpService {
public:
    explicit HelpViewerService(ProgramPlaces& places);
    ~HelpViewerService() override;

    bool request(const std::string& helpFile, const HelpRequest& request) override;
    bool openUrl(const std::string& url) override;

    // The open viewer, or nullptr.
    HelpViewer* viewer() const { return viewer_.get(); }

private:
    HelpViewer* open(const std::string& helpFile);

    ProgramPlaces& places_;
    std::unique_ptr<HelpViewer> viewer_;
    std::string file_;
};

}  // namespace stampwell
