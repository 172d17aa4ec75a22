#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestPlatform.h"
#include "app/TForm1.h"
#include "support/TempFolder.h"

namespace stampwell::test {

// One main window over its own temporary folder, which is drive D: and the
// folder the program starts in. Errors that reach the default error handler
// are collected instead of shown.
struct WindowFixture {
    WindowFixture();
    // Starts in the Linux folder that `prepare` gives ("" for the process's
    // own current folder); it gets drive D:'s folder to make it in.
    explicit WindowFixture(const std::function<std::string(const TempFolder& d)>& prepare);
    ~WindowFixture();

    TempFolder folder;
    TempFolder second;   // drive E:
    TempFolder program;  // the program's folder
    TempFolder config;   // the user's configuration folder
    TempFolder state;    // the user's state folder: the records of runs
    TestPlatform platform;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> errors;

    // Makes the window and reads the file list, as the first activation does.
    void open();
    // The same, with folders named from outside the window.
    void open(TForm1::Outside outside);
    // Makes the shown window active and runs the update that its first
    // activation queues, to its end.
    void runActivationUpdate();
    // Row index of a bare name in the file list, -1 when it is not listed.
    int row(const std::string& name) const;
    std::vector<std::string> rows() const;
    // The settings file's Linux path: beside the program where the user
    // who runs the tests owns its folder (and is not root), else in the
    // configuration folder.
    std::string settingsFile();
    // Puts a settings file there (and its folder) with these bytes.
    void makeSettingsFile(const std::string& bytes);
};

}  // namespace stampwell::test
