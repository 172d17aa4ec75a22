#include "app/DefaultErrorHandler.h"
#include "app/StampwellApplication.h"
#include "app/TForm1.h"
#include "navigation/UiGuard.h"
#include "platform/LinuxPlatform.h"

int main(int argc, char** argv)
{
    stampwell::StampwellApplication app(argc, argv);
    stampwell::UiGuard::setHandler(&stampwell::DefaultErrorHandler::show);
    stampwell::LinuxPlatform platform;
    stampwell::TForm1 window(platform);
    window.show();
    return app.exec();
}
