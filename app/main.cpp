#include <QFile>
#include <QFileInfo>

#include "app/DefaultErrorHandler.h"
#include "app/StampwellApplication.h"
#include "app/TForm1.h"
#include "help/ApplicationHelp.h"
#include "help/HelpFile.h"
#include "help/HelpViewerService.h"
#include "navigation/UiGuard.h"
#include "platform/LinuxPlatform.h"

int main(int argc, char** argv)
{
    stampwell::StampwellApplication app(argc, argv);
    stampwell::UiGuard::setHandler(&stampwell::DefaultErrorHandler::show);
    stampwell::LinuxPlatform platform;

    // The help collection is found from the program's own place.
    stampwell::HelpViewerService help;
    stampwell::ApplicationHelp::setService(&help);
    const std::string program = platform.linuxPath(platform.executablePath());
    stampwell::ApplicationHelp::setHelpFile(stampwell::HelpFile::locate(
        stampwell::HelpFile::folderOf(program),
        [](const std::string& path) { return QFileInfo(QFile::decodeName(path.c_str())).isFile(); }));

    stampwell::TForm1 window(platform);
    window.show();
    return app.exec();
}
