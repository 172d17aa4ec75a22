#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/DatePass.h"
#include "app/RunRows.h"
#include "dates/RegionalSettings.h"
#include "dates/TDate.h"
#include "platform/Platform.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace stampwell {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class IniFile;
class MonthCalendar;
class OutsideFolders;
class RadioGroup;
class SpinEdit;

// The main window. It builds the controls at their designed places, wires
// their events to the handlers below and keeps the handlers thin: the work
// is done by the dates, names and navigation code.
class TForm1 : public QMainWindow {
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

    // Controls, by their designer names.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    FileListBox* FileListBox1 = nullptr;
    DriveComboBox* DriveComboBox1 = nullptr;
    RadioGroup* RG_FNameChange = nullptr;
    QPushButton* ChangeFileAttr_go = nullptr;
    RadioGroup* RG_Caps = nullptr;
    QGroupBox* FiledateBox = nullptr;
    QRadioButton* Files_none = nullptr;
    QRadioButton* Files_All = nullptr;
    QRadioButton* Files_Selected = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* LabelH = nullptr;
    QLabel* LabelM = nullptr;
    QLabel* LabelS = nullptr;
    QLabel* Label3 = nullptr;
    MonthCalendar* MonthCalendar1 = nullptr;
    SpinEdit* SE_Hours = nullptr;
    SpinEdit* SE_Minutes = nullptr;
    SpinEdit* SE_Seconds = nullptr;
    SpinEdit* SE_DaysToAdd = nullptr;
    QCheckBox* CB_AddDate = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* BitBtn_OK = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;

    // Menus.
    QAction* Exit1 = nullptr;
    QMenu* STW1 = nullptr;
    QAction* Info1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Content1 = nullptr;
    QAction* Index1 = nullptr;
    QAction* N1 = nullptr;
    QAction* History1 = nullptr;
    QAction* MyHomepage1 = nullptr;
    QAction* N2 = nullptr;
    QAction* About1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* SetDateandTime1 = nullptr;
    QAction* UPPERCASE1 = nullptr;
    QAction* lowercase1 = nullptr;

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

    const RegionalSettings& regionalSettings() const { return regional_; }
    void readRegionalSettings();

    // The path history, as the path box holds it: each entry's folder bytes.
    std::vector<std::string> pathHistory() const;

    // The bytes the path box's text stands for: the folder or history entry
    // whose decoded form it shows, else the typed text as UTF-8. A folder
    // name need not be valid UTF-8, so the box's text alone cannot carry it.
    std::string pathBoxBytes() const;
    // Shows a folder's bytes in the path box, decoded.
    void setPathBoxBytes(const std::string& bytes);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The new date as the controls give it, for a whole date pass.
    DatePass::Choice readPassDate() const;
    void datePass(bool selectedOnly);
    // The rows a pass treats: every row, or the selected ones.
    RunRows runRows(bool selectedOnly) const;
    void buildControls();
    void buildMenus();
    void wireEvents();
    // End signals and folders dropped on the window.
    void wireOutside();
    void setTabOrder();
    void selectHistoryEntry(int index);
    // The user's edit of the path box's text: the navigation runs knowing
    // where the user types on.
    void pathBoxEdited();
    // The row the open history list shows highlighted, -1 for none.
    int highlightedEntry() const;
    // Writes a folder into the path box unless its text already stands for it.
    void showInPathBox(const std::string& folder);
    // The folder bytes of a history entry.
    std::string entryBytes(int index) const;
    void insertHistoryEntry(int index, const std::string& bytes);

    Platform& platform_;
    Outside outside_;
    RegionalSettings regional_;
    bool activated_ = false;
    // The close query has run, or runs: an end signal then saves nothing
    // more.
    bool closing_ = false;
    // The close answers an end signal: no one may be there to see a box.
    bool closeOnSignal_ = false;
    bool endRequested_ = false;

    // The settings file's full Linux path (bytes; messages show it in
    // system form) and, during a load or a save only, the object bound to it.
    std::string IniFileName;
    std::unique_ptr<stampwell::IniFile> IniFile;

    // The bytes behind the path box's text, when the program or a pick put
    // the text there.
    std::optional<std::string> shownBytes_;
    // While an edit by the user runs the navigation: the text up to the
    // caret, as the user left it.
    std::optional<QString> typedHead_;
    // A key handed on from the open history list to the text field.
    bool forwardingKey_ = false;
};

// The one main window, set before its creation handler runs.
extern TForm1* Form1;

}  // namespace stampwell
