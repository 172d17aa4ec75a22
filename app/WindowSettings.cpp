#include "app/WindowSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <optional>

#include "app/StoredPlace.h"
#include "settings/IniBuffer.h"
#include "settings/IniFile.h"
#include "settings/IniInteger.h"
#include "settings/SettingsPath.h"

namespace stampwell {

namespace {

const std::string MainForm = "MainForm";
const std::string UsedPaths = "UsedPaths";

std::string slotKey(int slot)
{
    return "Path" + std::to_string(slot);
}

// Wayland neither tells a program where its window stands nor lets it place
// one: the window's place there is no place, and the one stored (from an X
// session) is kept as it is.
bool placeKnown()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Binds the settings-file object for one load or one save and releases it
// on every way out, an error included.
class SettingsFileBinding {
public:
    SettingsFileBinding(std::unique_ptr<stampwell::IniFile>& slot, WholeFileStore& files, const std::string& path)
        : slot_(slot)
    {
        slot_ = std::make_unique<stampwell::IniFile>(files, path);
    }
    ~SettingsFileBinding() { slot_.reset(); }
    SettingsFileBinding(const SettingsFileBinding&) = delete;
    SettingsFileBinding& operator=(const SettingsFileBinding&) = delete;

private:
    std::unique_ptr<stampwell::IniFile>& slot_;
};

}  // namespace

WindowSettings::WindowSettings(ProgramPlaces& places, WholeFileStore& files) : places_(places), files_(files) {}

WindowSettings::~WindowSettings() = default;

std::vector<std::string> WindowSettings::load(QWidget& window)
{
    IniFileName = SettingsPath::of(places_);
    const SettingsFileBinding binding(IniFile, files_, IniFileName);

    // A coordinate that is not stored, or not a whole number, stays where
    // the window is; without either the desktop places the window, as it
    // does where the stored place would leave too little of the title bar
    // on a screen to grab it.
    if (placeKnown()) {
        const std::optional<int> top = IniInteger::parse(IniFile->ReadString(MainForm, "Top", std::string()));
        const std::optional<int> left = IniInteger::parse(IniFile->ReadString(MainForm, "Left", std::string()));
        std::vector<StoredPlace::Area> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QRect g = screen->geometry();
            screens.push_back({g.x(), g.y(), g.width(), g.height()});
        }
        const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        if (const auto place =
                StoredPlace::placeFor(left, top, {window.x(), window.y()}, window.width(), titleBar, screens))
            window.move(place->left, place->top);
    }

    std::vector<std::string> history;
    for (int slot = 0; slot < HistorySlots; ++slot) {
        std::string entry = IniFile->ReadString(UsedPaths, slotKey(slot), std::string());
        if (!entry.empty())
            history.push_back(std::move(entry));
    }
    return history;
}

void WindowSettings::save(const QWidget& window, const std::vector<std::string>& history)
{
    IniFileName = SettingsPath::of(places_);
    const SettingsFileBinding binding(IniFile, files_, IniFileName);

    if (placeKnown()) {
        IniFile->WriteInteger(MainForm, "Top", window.y());
        IniFile->WriteInteger(MainForm, "Left", window.x());
    }
    // A load takes a value of at most IniBuffer::MaxValueLength bytes whole
    // and cuts a longer one: a folder deeper than that would come back as
    // a folder that does not exist, and be saved so for good. Such an entry
    // is left out of the file (it stays in this run's list); the later
    // entries close up, as a load closes up empty slots.
    int entries = 0;
    for (const std::string& entry : history) {
        if (entries == HistorySlots)
            break;
        if (entry.size() <= IniBuffer::MaxValueLength)
            IniFile->WriteString(UsedPaths, slotKey(entries++), entry);
    }
    for (int i = entries; i < HistorySlots; ++i)
        IniFile->WriteString(UsedPaths, slotKey(i), std::string());
    // All of it in one replacement: the file holds this close's values or
    // the ones before, never a mix with another copy closing at once.
    IniFile->UpdateFile();
}

}  // namespace stampwell
