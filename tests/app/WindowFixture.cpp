/*
 * Sets up one main window for a test and takes it down again. The constructors only point the
 * platform at the temporary folders and start collecting error messages. The window itself comes
 * with open(), so whatever it should find at its start goes on disk before that call. The row
 * lookups and the activation update use the window and need open() first.
 */
#include "WindowFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "navigation/FileListBox.h"
#include "navigation/UiGuard.h"
#include "settings/SettingsPath.h"

namespace stampwell::test {

WindowFixture::WindowFixture() : platform(folder.path(), second.path())
{
    platform.programFolder = program.path();
    platform.configHome = config.path();
    platform.stateHome = state.path();
    UiGuard::setHandler([this](const std::string& message) { errors.push_back(message); });
}

// Members are built in their declared order, so folder exists when prepare runs and the platform
// can take its result.
WindowFixture::WindowFixture(const std::function<std::string(const TempFolder& d)>& prepare)
    : platform(folder.path(), second.path(), prepare(folder))
{
    platform.programFolder = program.path();
    platform.configHome = config.path();
    platform.stateHome = state.path();
    UiGuard::setHandler([this](const std::string& message) { errors.push_back(message); });
}

WindowFixture::~WindowFixture()
{
    // The window goes while errors still exists and the handler is set. Left to the members' own
    // order, errors would be destroyed before form.
    form.reset();
    UiGuard::setHandler({});
    if (::chdir("/") != 0)
        std::perror("chdir /");
}

void WindowFixture::open()
{
    form = std::make_unique<TForm1>(platform);
    form->FormActivate();
}

void WindowFixture::open(TForm1::Outside outside)
{
    form = std::make_unique<TForm1>(platform, std::move(outside));
    form->FormActivate();
}

void WindowFixture::runActivationUpdate()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Active, the window has its update among the posted calls.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

int WindowFixture::row(const std::string& name) const
{
    for (int i = 0; i < form->FileListBox1->count(); ++i)
        if (form->FileListBox1->name(i) == name)
            return i;
    return -1;
}

std::vector<std::string> WindowFixture::rows() const
{
    std::vector<std::string> out;
    for (int i = 0; i < form->FileListBox1->count(); ++i)
        out.push_back(form->FileListBox1->name(i));
    return out;
}

std::string WindowFixture::settingsFile()
{
    return SettingsPath::of(platform);
}

void WindowFixture::makeSettingsFile(const std::string& bytes)
{
    const std::string file = settingsFile();
    // The stream creates the file but no missing folder. Folders that exist already are no error
    // here.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace stampwell::test
