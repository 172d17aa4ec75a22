#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DefaultErrorHandler.h"
#include "app/FolderDrops.h"
#include "app/StampwellApplication.h"
#include "app/TForm1.h"
#include "help/ApplicationHelp.h"
#include "help/HelpFile.h"
#include "help/HelpViewerService.h"
#include "navigation/UiGuard.h"
#include "platform/EndRequests.h"
#include "platform/LinuxPlatform.h"
#include "platform/OwnedFile.h"

namespace {

void print(std::FILE* to, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

}  // namespace

int main(int argc, char** argv)
{
    // --help and --version answer without a display.
    if (const auto early = stampwell::CommandLine::earlyAction(std::vector<std::string>(argv + 1, argv + argc))) {
        print(stdout,
              *early == stampwell::CommandLine::Action::Help ? stampwell::CommandLine::helpText()
                                                             : stampwell::CommandLine::versionText(STAMPWELL_VERSION));
        return std::ferror(stdout) ? 1 : 0;
    }
    // A signal that asks the program to end runs the close query; without
    // the pipe (no descriptor left) the signals keep their usual effect.
    static_cast<void>(stampwell::EndRequests::catchSignals());
    stampwell::StampwellApplication app(argc, argv);
    stampwell::UiGuard::setHandler(&stampwell::DefaultErrorHandler::show);
    stampwell::LinuxPlatform platform;

    // The help collection is found from the program's own place.
    stampwell::HelpViewerService help(platform);
    stampwell::ApplicationHelp::setService(&help);
    const std::string program = platform.programFile();
    // Only a collection that no other user can have put or changed there.
    stampwell::ApplicationHelp::setHelpFile(
        stampwell::HelpFile::locate(stampwell::HelpFile::folderOf(program), &stampwell::OwnedFile::safe));

    // The toolkit has taken its own options: a folder (or a file in it) may
    // follow, its bytes as given, or a file:// address read as a drop is.
    stampwell::CommandLine::Parsed given =
        stampwell::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    stampwell::TForm1::Outside outside{.folders = &platform, .startFolder = std::nullopt};
    if (given.folder && given.folderIsUri) {
        // An address of another machine names no folder here.
        if (const auto path = stampwell::FolderDrops::localPath(*given.folder))
            outside.startFolder = *path;
        else
            given.ignored.insert(given.ignored.begin(), *given.folder);
    } else {
        outside.startFolder = given.folder;
    }
    print(stderr, stampwell::CommandLine::ignoredLine(given.ignored));

    stampwell::TForm1 window(platform, std::move(outside));
    int status = 0;
    if (!window.endRequested()) {
        window.show();
        status = app.exec();
    }
    // Asked to end by a signal: the settings are saved, and the program
    // ends by that signal, so that whoever sent it sees it end that way.
    if (const int signal = stampwell::EndRequests::taken())
        stampwell::EndRequests::endBy(signal);
    return status;
}
