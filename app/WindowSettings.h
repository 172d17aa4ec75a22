#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ProgramPlaces.h"
#include "platform/WholeFileStore.h"

class QWidget;

namespace stampwell {

class IniFile;

// The window's part of the settings file: its place ("MainForm": Top and
// Left) and the path history ("UsedPaths": Path0 to Path29).
class WindowSettings {
public:
    static constexpr int HistorySlots = 30;

    WindowSettings(ProgramPlaces& places, WholeFileStore& files);
    ~WindowSettings();
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

    // Moves the window to its stored place where that is one to use
    // (StoredPlace), and gives the stored history, empty slots left out.
    // Where the platform cannot tell or set a window's place (Wayland), the
    // place is neither applied nor saved: the stored one stays in the file.
    std::vector<std::string> load(QWidget& window);
    // Stores the window's place and the first 30 entries of the history, the
    // slots after them emptied, in one replacement of the whole file.
    // Raises "Unable to write to %s" when the file cannot be written.
    void save(const QWidget& window, const std::vector<std::string>& history);

private:
    ProgramPlaces& places_;
    WholeFileStore& files_;
    // The settings file's full Linux path (bytes; messages show it in
    // system form) and, during a load or a save only, the object bound to it.
    std::string IniFileName;
    std::unique_ptr<stampwell::IniFile> IniFile;
};

}  // namespace stampwell
