#pragma once

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DatePass.h"
#include "app/RunRows.h"
#include "app/WindowLayout.h"
#include "app/WindowSettings.h"
#include "dates/RegionalSettings.h"
#include "platform/Platform.h"
#include "run/RunProgress.h"

namespace stampwell {

class OutsideFolders;
class RunSession;
class RunJournal;

// The main window. Its controls and menus, their places and their wiring
// are its layout's (WindowLayout); the handlers below stay thin: the work is
// done by the passes of the run, the dates, names and navigation code, the
// path box and the window's settings.
class TForm1 : public QMainWindow, public WindowLayout {
public:
    // Folders named from outside the window, by their Linux paths.
    struct Outside {
        // Finds them; without it, nothing dropped on the window is taken.
        OutsideFolders* folders = nullptr;
        // The folder named on the command line (or a file in it), as given.
        std::optional<std::string> startFolder{};
    };

    explicit TForm1(Platform& platform, QWidget* parent = nullptr);
    TForm1(Platform& platform, Outside outside, QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's own life.
    void FormCreate();
    void FormActivate();
    void Exit1Click();
    // An end signal (log-off, kill, a closed terminal): the desktop's
    // question at log-off. The close query runs, its save's error going to
    // standard error, and the program is told to end.
    void EndSignalReceived();
    // An end signal has closed the window: the program is to end.
    bool endRequested() const { return endRequested_; }

    // Moves the drive picker, the folder list, the file list and the path
    // box to a folder named from outside, by its Linux path; the path
    // history stays as it is. Raises an error that names the folder and
    // says why when it cannot be opened; then nothing changes. Does nothing
    // without Outside::folders.
    void OpenOutsideFolder(const std::string& linuxPath);

    // Settings file.
    void LoadSettings();
    void SaveSettings();

    // Path box and folder navigation.
    void BitBtn_OKClick();
    void ComboBox1Change();
    void ComboBox1KeyDown(int key);
    void DirectoryListBox1Change();
    void DriveComboBox1Change();

    // File dates.
    void FileListBox1Change();
    std::string GetFileStampText(const std::string& fileName);
    void CB_AddDateClick();

    // Help commands and the home page.
    void Content1Click();
    void Index1Click();
    void History1Click();
    void About1Click();
    void MyHomepage1Click();
    void FormKeyDown(int key);

    // The run and its shortcuts.
    void ChangeFileAttr_goClick();
    void ApplyDateToAll();
    void ApplyDateToSelected();
    void RenameAll();
    void RenameSelected();
    void SetDateandTime1Click();
    void UPPERCASE1Click();
    void lowercase1Click();

    // The record of runs: Undo Last Run, and whether a run is left to undo.
    void UndoLastRun1Click();
    void RefreshUndo();
    // Runs cut short in a change of case get their names (at start).
    void RepairRuns();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The user's regional date and time settings, read again when the
    // system announces a change.
    void readRegionalSettings();
    // The new date as the controls give it, for a whole date pass.
    DatePass::Choice readPassDate() const;
    // A pass over these rows, on the run's thread when a run works.
    void datePass(const DatePass::Choice& choice, const RunRows& rows);
    void namePass(int caseChoice, const RunRows& rows);
    // The rows a pass treats: every row, or the selected ones.
    RunRows runRows(bool selectedOnly) const;
    // The steps of a run, in their order, inside its session.
    void runSteps();
    // Hands a pass to the run's thread; without a run, it works here.
    void performPass(const std::function<void(RunProgress*)>& pass);

    Platform& platform_;
    Outside outside_;
    RegionalSettings regional_;
    WindowSettings settings_;
    bool activated_ = false;
    // The close query has run, or runs: an end signal then saves nothing
    // more.
    bool closing_ = false;
    // The close answers an end signal: no one may be there to see a box.
    bool closeOnSignal_ = false;
    bool endRequested_ = false;
    // The run that works, if one does.
    RunSession* session_ = nullptr;
    // What the run's name pass has to tell when the run is over.
    std::vector<std::string> strays_;
    // The record of the run going on, while its passes run.
    RunJournal* journal_ = nullptr;
};

// The one main window, set before its creation handler runs.
extern TForm1* Form1;

}  // namespace stampwell
