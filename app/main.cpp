#include <QFile>
#include <QFileInfo>

#include "app/DefaultErrorHandler.h"
#include "app/StampwellApplication.h"
#include "app/TForm1.h"
#include "help/ApplicationHelp.h"
#include "help/HelpFile.h"
#include "help/HelpViewerService.h"
#include "navigation/UiGuard.h"
#include "platform/EndRequests.h"
#include "platform/LinuxPlatform.h"

int main(int argc, char** argv)
{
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
    stampwell::ApplicationHelp::setHelpFile(
        stampwell::HelpFile::locate(stampwell::HelpFile::folderOf(program), [](const std::string& path) {
            return QFileInfo(QFile::decodeName(path.c_str())).isFile();
        }));

    // The toolkit has taken its own options: a folder (or a file in it) may
    // follow, its bytes as given. An empty one names none, as for `cd`.
    stampwell::TForm1::Outside outside{.folders = &platform, .startFolder = std::nullopt};
    if (argc > 1 && argv[1][0] != '\0')
        outside.startFolder = std::string(argv[1]);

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
