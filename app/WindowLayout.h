#pragma once

// The path box's type is complete for the window's users, as the
// toolkit's own controls are through their headers.
#include "app/PathBox.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPushButton;
class QRadioButton;
class QSocketNotifier;
class QStatusBar;

namespace stampwell {

class DirectoryListBox;
class DriveComboBox;
class FileListBox;
class MonthCalendar;
class Platform;
class RadioGroup;
class SpinEdit;
class TForm1;

// The main window's controls and menus, by their designer names (also each
// one's object name), at their designed places with their designed texts
// and settings; their events wired to the window's handlers; the Tab order.
class WindowLayout {
public:
    // Controls.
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
    PathBox* ComboBox1 = nullptr;
    QPushButton* BitBtn_OK = nullptr;
    DirectoryListBox* DirectoryListBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;

    // Menus.
    QAction* Exit1 = nullptr;
    QMenu* STW1 = nullptr;
    QAction* UndoLastRun1 = nullptr;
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

protected:
    // Takes the end signals from their pipe, where the program caught them;
    // null where it did not.
    QSocketNotifier* endSignalNotifier = nullptr;

    // Gives the window its frame, its controls and its menus, all in their
    // start state; the client area is fixed at its designed size.
    void buildLayout(QMainWindow& window, Platform& platform);
    // Wires every event to its handler of `form`: an error that leaves a
    // handler goes to the default error handler. Folders dropped on the
    // window are taken only with `takeDroppedFolders`.
    void wireEvents(TForm1& form, bool takeDroppedFolders);
    // The Tab order of the design; the focus goes to its first stop.
    void orderTabStops();

private:
    void buildControls(QMainWindow& window, Platform& platform);
    void buildMenus(QMainWindow& window);
    void wireOutside(TForm1& form, bool takeDroppedFolders);
};

}  // namespace stampwell
