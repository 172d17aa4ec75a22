// The main window: frame, controls, file list, folder list, drive picker,
// spin edits and the focused file's date.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "app/DefaultErrorHandler.h"
#include "app/MonthCalendar.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "platform/ErrorCodes.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

// Runs the program's main form against folders that WindowFixture presents as drives D: and E:,
// and checks what the user would see. A test fills those folders first and then calls open(),
// which reads the first rows; later changes on disk show only after a re-list. A folder picked or
// typed goes to the folder list, then to the file list, the path box and the current directory of
// the process, which all tests share. A failure in a call made directly reaches the test as an
// InOutError, while one raised during a key press or click ends up as text in the fixture's
// errors.
Q_DECLARE_METATYPE(std::string)

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls these slots in the order of declaration. A slot named X_data runs before X and
    // fills a table, and X then runs once for each row, so the two names have to stay in step.
    void frame();
    void controlPlaces_data();
    void controlPlaces();
    void startState();
    void fileListRows();
    void focusedFileDate();
    void caretMovesReadOnlyOnChange();
    void emptyFolderKeepsDateBox();
    void rightClickKeepsSelection();
    void folderListEntersFolders();
    void setFolderFailures_data();
    void setFolderFailures();
    void setFolderDropsFileAndMask_data();
    void setFolderDropsFileAndMask();
    void driveEntryTexts_data();
    void driveEntryTexts();
    void spinEditReading_data();
    void spinEditReading();
    void spinEditConfining();
    void addModeSwitch();
    void updateFailureKeepsRows();
    void updateFailingMidwayKeepsRows_data();
    void updateFailingMidwayKeepsRows();
    void activationUpdatesItsOwnWindow();
    void drivePickMovesTheFolderList();
    void foldersDifferingInCaseOnly();
    void errorBox_data();
    void errorBox();
    void exitCloses();
    void deleteKeyInTheOpenHistory();
    void drivePickThatFailsIsReported();
    void pathBoxNavigation_data();
    void pathBoxNavigation();
};

void MainWindowTest::frame()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    // The caption and the icon text are separate properties here: the title bar holds just a dash,
    // while the program's name is in the icon text.
    QCOMPARE(w.windowTitle(), QStringLiteral("-"));
    QCOMPARE(w.windowIconText(), QStringLiteral("Stampwell"));
    // The same figures return in the StatusBar1 row of controlPlaces_data(): 475 + 19 = 494 for
    // its bottom edge and 487 for its width. A new size here needs a new row there.
    QCOMPARE(w.centralWidget()->size(), QSize(487, 494));
    // Equal bounds are what make the window impossible to resize, which goes together with the
    // missing maximize button.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowContextHelpButtonHint));

    const QList<QAction*> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("Exit"));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("STW"));
    QCOMPARE(bar.at(2)->text(), QStringLiteral("Help"));
    // A separator is written as "-", so the one comparison below covers the wording, the order and
    // the places of the separators.
    QStringList help;
    for (QAction* a : w.Help1->actions())
        help << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(help, QStringList({"&Contents", "&Index", "-", "&History", "&My Homepage", "-", "&About"}));
    QStringList popup;
    for (QAction* a : w.PopupMenu1->actions())
        popup << a->text();
    QCOMPARE(popup, QStringList({"Set Date and Time", "UPPERCASE", "lowercase"}));
}

// Places are as geometry() gives them, relative to the parent widget. Moving a control into
// another parent changes its row even if it stays at the same spot on the screen.
void MainWindowTest::controlPlaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label2") << "Label2" << QRect(5, 4, 25, 13) << "Path:";
    QTest::newRow("FileListBox1") << "FileListBox1" << QRect(8, 221, 250, 244) << "";
    QTest::newRow("DriveComboBox1") << "DriveComboBox1" << QRect(8, 28, 250, 22) << "";
    QTest::newRow("RG_FNameChange") << "RG_FNameChange" << QRect(266, 329, 115, 98) << " File Name Selection ";
    QTest::newRow("ChangeFileAttr_go") << "ChangeFileAttr_go" << QRect(403, 437, 64, 31) << "Go !";
    QTest::newRow("RG_Caps") << "RG_Caps" << QRect(385, 330, 96, 97) << " File Name Case ";
    QTest::newRow("FiledateBox") << "FiledateBox" << QRect(264, 288, 217, 41) << " File Date ";
    QTest::newRow("Files_none") << "Files_none" << QRect(8, 16, 44, 17) << "None";
    QTest::newRow("Files_All") << "Files_All" << QRect(64, 15, 58, 17) << "All Files";
    QTest::newRow("Files_Selected") << "Files_Selected" << QRect(124, 16, 87, 17) << "Selected Files";
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 475, 487, 19) << "";
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(264, 25, 217, 262) << " New File Date and Time ";
    QTest::newRow("LabelH") << "LabelH" << QRect(10, 172, 41, 18) << "Hours";
    QTest::newRow("Label3") << "Label3" << QRect(172, 234, 36, 18) << "Days";
    QTest::newRow("MonthCalendar1") << "MonthCalendar1" << QRect(3, 15, 208, 159) << "";
    QTest::newRow("SE_Hours") << "SE_Hours" << QRect(12, 191, 43, 28) << "0";
    QTest::newRow("SE_DaysToAdd") << "SE_DaysToAdd" << QRect(58, 229, 111, 28) << "0";
    QTest::newRow("CB_AddDate") << "CB_AddDate" << QRect(11, 234, 42, 17) << "Add";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(32, 1, 415, 21) << "";
    QTest::newRow("BitBtn_OK") << "BitBtn_OK" << QRect(451, 2, 25, 20) << "OK";
    QTest::newRow("DirectoryListBox1") << "DirectoryListBox1" << QRect(8, 55, 249, 159) << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(270, 439, 117, 21) << "Edit1";
}

// Looks up each control by its object name, so a renamed object fails here before its place or
// text is compared.
void MainWindowTest::controlPlaces()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    WindowFixture f;
    // The form is made directly, without open(), so no file rows are read and no date is written:
    // Edit1 still holds its initial text "Edit1".
    f.form = std::make_unique<TForm1>(f.platform);
    TForm1& w = *f.form;
    QWidget* c = w.findChild<QWidget*>(control);
    QVERIFY2(c, qPrintable(control));
    QCOMPARE(c->geometry(), place);
    // Each kind of control keeps its text behind a different getter, so the casts are tried in
    // turn. A control that fits none of them leaves this null, and since QString treats null and
    // empty as equal, the table can hold "" for the lists and combo boxes.
    QString shown;
    if (auto* l = qobject_cast<QLabel*>(c))
        shown = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        shown = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        shown = g->title();
    else if (auto* e = qobject_cast<QLineEdit*>(c))
        shown = e->text();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(c))
        shown = s->text();
    QCOMPARE(shown, text);
}

// Checks the state before the user has touched anything: nothing selected, the date taken from the
// calendar and the field for added days switched off.
void MainWindowTest::startState()
{
    WindowFixture f;
    // Today, as the clock says while the window is made: the date before or
    // the date after, should midnight pass in between.
    const QDate before = QDate::currentDate();
    f.open();
    const QDate after = QDate::currentDate();
    TForm1& w = *f.form;
    QVERIFY(w.Files_none->isChecked());
    QVERIFY(!w.Files_All->isChecked() && !w.Files_Selected->isChecked());
    QCOMPARE(w.RG_FNameChange->itemIndex(), 0);
    // -1 means that no button of the group is down, unlike the group above, which starts on its
    // first button.
    QCOMPARE(w.RG_Caps->itemIndex(), -1);
    QVERIFY(!w.CB_AddDate->isChecked());
    QVERIFY(!w.SE_DaysToAdd->isEnabled());
    QVERIFY(!w.Label3->isEnabled());
    const QDate today = w.MonthCalendar1->selectedDate();
    QVERIFY2(today == before || today == after, qPrintable(today.toString(Qt::ISODate)));
    // The value is a whole number of days with no fraction for the time of day, so an exact
    // comparison of doubles works.
    QCOMPARE(w.MonthCalendar1->dateValue(), double(MonthCalendar::daysOfDate(today)));
    QCOMPARE(w.CB_AddDate->toolTip(), QStringLiteral("Add Date / Time"));
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\"));
    QCOMPARE(w.DriveComboBox1->drive(), 'd');
    // The path box stays empty although the folder list already stands on D:\. It is filled when a
    // folder change is handled, which has not happened yet.
    QVERIFY(w.ComboBox1->currentText().isEmpty());
    QVERIFY(f.errors.empty());
}

// Puts one entry of each awkward kind into the folder. Read-only and executable files get a row;
// the dot file, the folder, the pipe and the link without a target do not.
void MainWindowTest::fileListRows()
{
    WindowFixture f;
    f.folder.makeFile("b.txt");
    f.folder.makeFile("A.TXT");
    f.folder.makeFile(".hidden");
    f.folder.makeFile("ro.txt");
    ::chmod(f.folder.file("ro.txt").c_str(), 0444);
    f.folder.makeFile("run.EXE");
    ::chmod(f.folder.file("run.EXE").c_str(), 0755);
    // The byte E9 followed by a dot is not valid UTF-8. The row must keep the raw bytes, or the
    // file could no longer be reached by its name.
    f.folder.makeFile("caf\xe9.txt");
    // On this file system a backslash is an ordinary character, so this is one file in the folder
    // and not a path below a folder "a".
    f.folder.makeFile("a\\b.txt");
    f.folder.makeFolder("sub");
    ::mkfifo(f.folder.file("pipe").c_str(), 0644);
    QCOMPARE(::symlink("missing-target", f.folder.file("dangling").c_str()), 0);
    f.open();

    const std::vector<std::string> expected = {"A.TXT", "a\\b.txt", "b.txt", "caf\xe9.txt", "ro.txt", "run.EXE"};
    QCOMPARE(f.rows(), expected);
    // Shown decoded, with a replacement mark for the byte that is no UTF-8.
    const QModelIndex cafe = f.form->FileListBox1->model()->index(f.row("caf\xe9.txt"), 0);
    QCOMPARE(cafe.data().toString(), QString::fromUtf8("caf\xef\xbf\xbd.txt"));
    for (int i = 0; i < f.form->FileListBox1->count(); ++i)
        QVERIFY(!f.form->FileListBox1->isSelected(i));
}

// Edit1 is filled from the row with the caret, and open() already leaves the caret on row 0, so a
// date is there before any click.
void MainWindowTest::focusedFileDate()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.makeFile("b.txt");
    f.folder.setMtime("a.txt", 1078495629);  // 2004-03-05 14:07:09 UTC
    f.folder.setMtime("b.txt", 1078444800);  // 2004-03-05 00:00:00 UTC
    f.open();
    TForm1& w = *f.form;
    // The C locale gives the default settings: m/d/yy, 12-hour clock.
    QCOMPARE(w.Edit1->text(), QStringLiteral("3/5/04 2:07:08 pm"));
    w.FileListBox1->setCaretIndex(1);
    // A time of exactly midnight is left out, so only the date remains.
    QCOMPARE(w.Edit1->text(), QStringLiteral("3/5/04"));
}

// The date is read again when the caret reaches another row, not at each click. The spy is
// connected after open(), so it counts only what the clicks and the key cause.
void MainWindowTest::caretMovesReadOnlyOnChange()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.makeFile("b.txt");
    f.open();
    TForm1& w = *f.form;
    w.show();
    // Row positions are taken from the laid-out list below, so the window has to be on screen
    // before the clicks are aimed.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy notifications(w.FileListBox1, &FileListBox::changed);
    QWidget* viewport = w.FileListBox1->viewport();
    const QPoint second = w.FileListBox1->visualRect(w.FileListBox1->model()->index(1, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    QCOMPARE(notifications.count(), 1);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, second);
    QCOMPARE(notifications.count(), 1);  // the focused row again: no new read
    QTest::keyClick(w.FileListBox1, Qt::Key_Up);
    QCOMPARE(notifications.count(), 2);
    QCOMPARE(w.FileListBox1->caretIndex(), 0);
}

// A re-list reports a change even if it ends with no rows. The handler then has no focused file to
// read, and it must leave the date box as it was without raising an error.
void MainWindowTest::emptyFolderKeepsDateBox()
{
    WindowFixture f;
    f.folder.makeFile(".only-hidden");
    f.folder.makeFolder("only-folder");
    f.open();
    QSignalSpy notifications(f.form->FileListBox1, &FileListBox::changed);
    f.form->FileListBox1->updateList();
    QCOMPARE(notifications.count(), 1);
    QCOMPARE(f.form->FileListBox1->count(), 0);
    QCOMPARE(f.form->Edit1->text(), QStringLiteral("Edit1"));
    QVERIFY(f.errors.empty());
}

// The popup menu acts on the selected files, so opening it over some other row must not alter the
// selection. Rows 0 and 2 are selected around the clicked row 1, which shows both that they stay
// and that row 1 is not added.
void MainWindowTest::rightClickKeepsSelection()
{
    WindowFixture f;
    for (const char* n : {"a", "b", "c"})
        f.folder.makeFile(n);
    f.open();
    FileListBox& list = *f.form->FileListBox1;
    list.show();
    list.setSelected(0, true);
    list.setSelected(2, true);
    QSignalSpy popups(&list, &FileListBox::popupRequested);
    const QPoint middle = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, middle);
    QCOMPARE(popups.count(), 0);  // opens on release
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, middle);
    QCOMPARE(popups.count(), 1);
    // The signal carries screen coordinates, ready for placing a menu, and not the position within
    // the viewport.
    QCOMPARE(popups.at(0).at(0).toPoint(), list.viewport()->mapToGlobal(middle));
    QVERIFY(list.isSelected(0));
    QVERIFY(!list.isSelected(1));
    QVERIFY(list.isSelected(2));
    QVERIFY(f.form->PopupMenu1->isVisible());
    f.form->PopupMenu1->close();
}

// Follows a double click down into a folder and Enter back up to the root, and checks after each
// step that the file list moves along with the folder list.
void MainWindowTest::folderListEntersFolders()
{
    WindowFixture f;
    // Makes both levels; the inner one is needed later for the third row of the chain.
    f.folder.makeFolder("Sub/deeper");
    f.folder.makeFolder(".hidden-folder");
    f.folder.makeFile("Sub/inside.txt");
    f.open();
    TForm1& w = *f.form;
    DirectoryListBox& dirs = *w.DirectoryListBox1;
    QCOMPARE(dirs.count(), 2);  // d:\ and Sub; the hidden folder is left out
    QCOMPARE(dirs.item(0)->text(), QStringLiteral("d:\\"));
    QCOMPARE(dirs.item(1)->text(), QStringLiteral("Sub"));

    std::string fileListFolderAtChange;
    // Qt runs slots in the order in which they were connected. This one comes after those of the
    // form, so it sees the folder of the file list as they left it; an empty or old value would
    // mean a listener could read stale rows.
    QObject::connect(&dirs, &DirectoryListBox::folderChanged,
                     [&] { fileListFolderAtChange = w.FileListBox1->folder(); });
    dirs.show();
    const QPoint sub = dirs.visualItemRect(dirs.item(1)).center();
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, sub);
    QCOMPARE(dirs.currentFolder(), std::string("D:\\Sub"));
    QCOMPARE(fileListFolderAtChange, std::string("D:\\Sub"));  // the file list had it first
    QCOMPARE(f.rows(), std::vector<std::string>{"inside.txt"});
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("D:\\Sub"));
    // The process itself moves too, so the host's path must match the drive path shown.
    QCOMPARE(QString::fromStdString(std::filesystem::current_path().string()),
             QString::fromStdString(f.folder.path() + "/Sub"));

    // Chain d:\, Sub (current), then deeper; Enter on the root goes back up.
    QCOMPARE(dirs.count(), 3);
    // Row 0 is the root, row 1 the current folder and row 2 its subfolder. The current folder is
    // the highlighted row, so going up means picking a row above it.
    QCOMPARE(dirs.currentRow(), 1);
    dirs.setCurrentRow(0);
    QTest::keyClick(&dirs, Qt::Key_Return);
    QCOMPARE(dirs.currentFolder(), std::string("D:\\"));
    QCOMPARE(w.FileListBox1->folder(), std::string("D:\\"));
    QVERIFY(f.errors.empty());
}

// The message depends on what is missing. If only the last part is absent the text is "File not
// found"; if a folder before it or the drive is absent it is "Invalid filename". The column
// notReady names a folder to be made unreadable, or is empty for none.
void MainWindowTest::setFolderFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("notReady");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "D:\\nope"
                                    << ""
                                    << "File not found";
    QTest::newRow("missing folder on the way") << "D:\\nope\\deeper"
                                               << ""
                                               << "Invalid filename";
    QTest::newRow("drive that is not there") << "Q:\\"
                                             << ""
                                             << "Invalid filename";
    QTest::newRow("not ready") << "D:\\slow"
                               << "slow"
                               << "I/O error 21";
}

// A refused folder must leave everything where it was. Four places hold the current folder, namely
// both lists, the platform and the process, and a change that stopped halfway would leave them
// apart.
void MainWindowTest::setFolderFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, notReady);
    QFETCH(QString, message);
    WindowFixture f;
    f.folder.makeFolder("slow");
    if (!notReady.isEmpty())
        f.platform.notReadyFolders.insert(f.folder.file(notReady.toStdString()));
    f.open();
    TForm1& w = *f.form;
    // Stays empty if nothing is thrown, so a call that wrongly succeeds fails at the comparison of
    // the message.
    QString raised;
    try {
        w.DirectoryListBox1->setFolder(path.toStdString());
    } catch (const InOutError& e) {
        raised = QString::fromStdString(e.what());
    }
    QCOMPARE(raised, message);
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\"));
    QCOMPARE(w.FileListBox1->folder(), std::string("D:\\"));
    QCOMPARE(f.platform.currentFolder(), std::string("D:\\"));
    QCOMPARE(QString::fromStdString(std::filesystem::current_path().string()), QString::fromStdString(f.folder.path()));
}

// A last part that is an existing file or holds * or ? is dropped, and the folder before it is
// entered. Slashes are accepted and turned into backslashes, so each row ends at D:\Photos.
void MainWindowTest::setFolderDropsFileAndMask_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("existing file") << "D:\\Photos\\one.jpg";
    QTest::newRow("mask with star") << "D:\\Photos\\*.jpg";
    QTest::newRow("mask with question mark") << "D:\\Photos\\on?.jpg";
    QTest::newRow("trailing separator") << "D:\\Photos\\";
    QTest::newRow("forward slashes") << "D:/Photos";
}

void MainWindowTest::setFolderDropsFileAndMask()
{
    QFETCH(QString, path);
    WindowFixture f;
    f.folder.makeFolder("Photos");
    f.folder.makeFile("Photos/one.jpg");
    f.folder.makeFile("Photos/two.png");
    f.open();
    f.form->DirectoryListBox1->setFolder(path.toStdString());
    QCOMPARE(f.form->DirectoryListBox1->currentFolder(), std::string("D:\\Photos"));
    // The mask is dropped and not used as a filter: after "D:\Photos\*.jpg" the list still holds
    // two.png.
    QCOMPARE(f.rows(), (std::vector<std::string>{"one.jpg", "two.png"}));
}

// The text starts with the letter and a colon, and the rest depends on the type. A removable drive
// gets nothing more, even with a label. A network drive shows its network name without brackets,
// and falls back to the label in brackets when it has none. The other types show the label in
// brackets, which stay even around an empty label. Labels and names come out in lower case.
void MainWindowTest::driveEntryTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("text");
    QTest::newRow("removable") << int(DriveType::Removable) << "STICK"
                               << ""
                               << "e:";
    QTest::newRow("fixed with label") << int(DriveType::Fixed) << "System"
                                      << ""
                                      << "e: [system]";
    QTest::newRow("fixed without label") << int(DriveType::Fixed) << ""
                                         << ""
                                         << "e: []";
    QTest::newRow("network") << int(DriveType::Network) << ""
                             << "server:/Export"
                             << "e: server:/export";
    QTest::newRow("network without name") << int(DriveType::Network) << "Share"
                                          << ""
                                          << "e: [share]";
    QTest::newRow("cd-rom") << int(DriveType::CdRom) << "DISC_1"
                            << ""
                            << "e: [disc_1]";
    QTest::newRow("ram disk") << int(DriveType::RamDisk) << ""
                              << ""
                              << "e: []";
    QTest::newRow("ampersand kept") << int(DriveType::Fixed) << "A&B"
                                    << ""
                                    << "e: [a&b]";
}

void MainWindowTest::driveEntryTexts()
{
    // The drive type travels through the table as an int, which QtTest can store without a
    // registration of the enum.
    QFETCH(int, type);
    QFETCH(QString, label);
    QFETCH(QString, network);
    QFETCH(QString, text);
    DriveInfo d;
    d.letter = 'e';
    d.type = static_cast<DriveType>(type);
    d.label = label.toStdString();
    d.networkName = network.toStdString();
    QCOMPARE(QString::fromStdString(DriveComboBox::entryText(d)), text);
}

// A text that is not an integer as a whole reads as 0: "1.5" does not become 1. Out of range for
// the control is still a number, so 75 stays 75, but 99999999999 is above 2147483647 and cannot be
// held in an int.
void MainWindowTest::spinEditReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("above the maximum, unconfined") << "75" << 75;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("decimal") << "1.5" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("beyond 32 bits") << "99999999999" << 0;
}

void MainWindowTest::spinEditReading()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(SpinEdit::valueOfText(text, 0), value);
}

// The bounds of 0 and 59 apply when the value is stepped or the control is left, and not when it
// is set or read. Code that reads value() can therefore get a number outside them.
void MainWindowTest::spinEditConfining()
{
    SpinEdit spin(0, 59);
    spin.setValue(75);
    QCOMPARE(spin.value(), 75);
    // 75 + 1 = 76 is cut to 59. Further down -3 - 1 = -4 is raised to 0 in the same way.
    spin.stepBy(1);
    QCOMPARE(spin.value(), 59);  // stepping confines
    spin.setValue(-3);
    spin.stepBy(-1);
    QCOMPARE(spin.value(), 0);

    // Typing: digits go in, letters are refused.
    spin.setValue(0);
    // Without this the typed digits would join the "0" that setValue() has put into the field.
    spin.editor()->clear();
    QTest::keyClicks(&spin, "4x2");
    QCOMPARE(spin.text(), QStringLiteral("42"));

    // Leaving the control replaces an integer out of range by its bound, and
    // leaves a text that is no integer alone.
    QWidget other;
    spin.setParent(&other);
    auto* sink = new QLineEdit(&other);
    other.show();
    spin.setFocus();
    spin.editor()->setText(QStringLiteral("75"));
    sink->setFocus();
    // The event is sent by hand, so the result does not depend on whether the window system really
    // moved the focus. If it did, the second event changes nothing, because 59 is already within
    // the bounds.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&spin, &out);
    QCOMPARE(spin.text(), QStringLiteral("59"));
    spin.editor()->setText(QStringLiteral("abc"));
    QApplication::sendEvent(&spin, &out);
    QCOMPARE(spin.text(), QStringLiteral("abc"));
    QCOMPARE(spin.value(), 0);
    // Both objects live on the stack, and `other` is destroyed first. As its child, `spin` would
    // be deleted there and then destroyed once more at the end of the scope.
    spin.setParent(nullptr);
}

// Ticking the box hides the calendar and enables the days field; clearing it does the reverse.
// Neither control may lose its value on the way, so each one is set before the switch back and
// read after it.
void MainWindowTest::addModeSwitch()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    w.show();
    w.SE_DaysToAdd->setValue(0);
    w.CB_AddDate->click();
    QVERIFY(w.SE_DaysToAdd->isEnabled());
    QVERIFY(w.Label3->isEnabled());
    // isHidden() tells whether the calendar itself was hidden, whatever the state of its parents.
    QVERIFY(w.MonthCalendar1->isHidden());
    w.SE_DaysToAdd->setValue(12);
    w.MonthCalendar1->setSelectedDate(QDate(2020, 5, 17));
    w.CB_AddDate->click();
    QVERIFY(!w.SE_DaysToAdd->isEnabled());
    QVERIFY(!w.Label3->isEnabled());
    QVERIFY(!w.MonthCalendar1->isHidden());
    QCOMPARE(w.SE_DaysToAdd->value(), 12);
    QCOMPARE(w.MonthCalendar1->selectedDate(), QDate(2020, 5, 17));
}

// Covers a folder that cannot be read at all when the form becomes active again. Rows and
// selection have to survive, since the user may have picked files there before.
void MainWindowTest::updateFailureKeepsRows()
{
    WindowFixture f;
    f.folder.makeFolder("Gone");
    f.folder.makeFile("Gone/a.txt");
    f.open();
    TForm1& w = *f.form;
    w.DirectoryListBox1->setFolder("D:\\Gone");
    w.FileListBox1->setSelected(0, true);
    // Marked only now, because entering the folder and reading its first rows above have to
    // succeed.
    f.platform.notReadyFolders.insert(f.folder.file("Gone"));
    QString raised;
    try {
        // Called directly, so that the error arrives here as an exception.
        w.FormActivate();
    } catch (const InOutError& e) {
        raised = QString::fromStdString(e.what());
    }
    QCOMPARE(raised, QStringLiteral("I/O error 21"));
    QCOMPARE(f.rows(), std::vector<std::string>{"a.txt"});
    QVERIFY(w.FileListBox1->isSelected(0));
    // The list keeps its folder, and the process stays in it.
    QCOMPARE(w.FileListBox1->folder(), std::string("D:\\Gone"));
    QCOMPARE(QString::fromStdString(std::filesystem::current_path().string()),
             QString::fromStdString(f.folder.file("Gone")));
}

// The entries add up to 10, or 11 once new.txt is there. The row with 11 thus fails after the last
// entry has been delivered, when the new list is complete but not yet accepted, and the row with 0
// fails before the first.
void MainWindowTest::updateFailingMidwayKeepsRows_data()
{
    QTest::addColumn<int>("afterEntries");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("changed");
    // The folder holds "." and "..", six files, a link and a folder.
    QTest::newRow("read error at the first entry") << 0 << EIO << false;
    QTest::newRow("read error midway") << 5 << EIO << false;
    QTest::newRow("read error midway, a file added") << 6 << EIO << true;
    QTest::newRow("read error at the end, a file added") << 11 << EIO << true;
    QTest::newRow("want of memory midway") << 4 << ENOMEM << false;
    QTest::newRow("want of memory midway, a file added") << 7 << ENOMEM << true;
}

// The closing re-list of a run hands the rows to the listing once the folder
// can be read; a listing that fails after that gives them back, and the
// list shows them as before: rows, selection and caret.
void MainWindowTest::updateFailingMidwayKeepsRows()
{
    QFETCH(int, afterEntries);
    QFETCH(int, error);
    QFETCH(bool, changed);
    WindowFixture f;
    for (const char* name : {"a.txt", "b\\c.txt", "d\xFF\xFE.bin", "e.txt", "f.txt", "g.txt"})
        f.folder.makeFile(name);
    QVERIFY(::symlink("a.txt", f.folder.file("link.txt").c_str()) == 0);
    f.folder.makeFolder("sub");
    f.open();
    TForm1& w = *f.form;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Gets the re-list due on first activation out of the way. If it came later, it could clear
    // the selection made below or use up the planned failure.
    f.runActivationUpdate();
    const std::vector<std::string> rows = f.rows();
    // Six files and the link, which has an existing target and so counts as a file; the folder
    // "sub" gets no row.
    QCOMPARE(rows.size(), std::size_t{7});
    FileListBox& list = *w.FileListBox1;
    const auto rowCenter = [&list](int row) { return list.visualRect(list.model()->index(row, 0)).center(); };
    // The plain click selects row 1 alone, and the two with Ctrl add rows 4 and 5. The caret ends
    // on the row clicked last, 5, which is checked after the failure.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowCenter(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(4));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCenter(5));
    // From here on the count of errors belongs to the run below alone.
    f.errors.clear();

    if (changed)
        f.folder.makeFile("new.txt");
    f.platform.listFailure = test::TestPlatform::ListFailure{afterEntries, error};
    // "Go !" with nothing to do: the run is its closing re-list.
    QTest::mouseClick(w.Files_none, Qt::LeftButton);
    w.RG_FNameChange->setItemIndex(0);
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);

    QCOMPARE(f.errors.size(), std::size_t{1});
    // Even in the cases with new.txt on disk the old rows must return unchanged. A mix of old and
    // new rows would shift the selection onto other files.
    QCOMPARE(f.rows(), rows);
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(list.isSelected(row), row == 1 || row == 4 || row == 5);
    QCOMPARE(list.caretIndex(), 5);
    QCOMPARE(list.folder(), std::string("D:\\"));
    QCOMPARE(QString::fromStdString(std::filesystem::current_path().string()), QString::fromStdString(f.folder.path()));

    // The next re-list that succeeds shows the folder as it is.
    f.platform.listFailure.reset();
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    // Still the one error of the first run: this one has added none, and the list now has 8 rows
    // where new.txt was made and 7 elsewhere.
    QCOMPARE(f.errors.size(), std::size_t{1});
    QCOMPARE(list.count(), changed ? 8 : 7);
}

// The first activation re-reads the list of the window activated, whatever
// window was made last.
void MainWindowTest::activationUpdatesItsOwnWindow()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.open();
    // Not shown, the window made last has read no rows yet.
    TForm1 later(f.platform);
    QCOMPARE(later.FileListBox1->count(), 0);
    // Made after open() has read the folder, so a row for it can come only from the re-read on
    // activation.
    f.folder.makeFile("b.txt");
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.runActivationUpdate();
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "b.txt"}));
    // The window made last must stay without rows; rows here would mean that the activation had
    // reached the wrong form.
    QCOMPARE(later.FileListBox1->count(), 0);
}

// The fixture's second folder is drive E:. Picking it has to carry the folder list, the path box
// and the file list along, without a further step by the user.
void MainWindowTest::drivePickMovesTheFolderList()
{
    WindowFixture f;
    f.second.makeFile("on-e.txt");
    f.open();
    TForm1& w = *f.form;
    const int e = w.DriveComboBox1->findText(QStringLiteral("e:"), Qt::MatchStartsWith);
    // A single press of Down picks e: only if it comes right after the current drive, so the order
    // of the entries is checked first.
    QCOMPARE(e, w.DriveComboBox1->currentIndex() + 1);
    QTest::keyClick(w.DriveComboBox1, Qt::Key_Down);  // the user's pick of e:
    QVERIFY(f.errors.empty());
    QCOMPARE(w.DriveComboBox1->drive(), 'e');
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("E:\\"));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("E:\\"));
    QCOMPARE(f.rows(), std::vector<std::string>{"on-e.txt"});
}

// The failed pick is reported once and the folder stays on D:. The drive box is not set back, so
// after this it can show another drive than the folder list.
void MainWindowTest::drivePickThatFailsIsReported()
{
    WindowFixture f;
    f.folder.makeFile("on-d.txt");
    f.platform.notReadyFolders.insert(f.second.path());
    f.open();
    TForm1& w = *f.form;
    // The path box is empty after open(). Running the handler once fills in D:\, so that the check
    // at the end can tell an untouched text from one never set.
    w.DirectoryListBox1Change();
    const int e = w.DriveComboBox1->findText(QStringLiteral("e:"), Qt::MatchStartsWith);
    QCOMPARE(e, w.DriveComboBox1->currentIndex() + 1);
    QTest::keyClick(w.DriveComboBox1, Qt::Key_Down);
    QCOMPARE(f.errors, std::vector<std::string>{"I/O error 21"});
    QCOMPARE(w.DriveComboBox1->currentIndex(), e);  // keeps showing the picked drive
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\"));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("D:\\"));
    QCOMPARE(f.rows(), std::vector<std::string>{"on-d.txt"});
}

// Only a path that starts with a drive letter and a colon is followed. An empty, short, relative
// or network text is left standing and moves nothing. After a successful move the box shows the
// folder in its settled form, so "D:\Photos\" loses its last backslash and "e:\Scans" gets a
// capital E.
void MainWindowTest::pathBoxNavigation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "D:\\"
                           << "";
    QTest::newRow("one character") << "E"
                                   << "D:\\"
                                   << "E";
    QTest::newRow("relative") << "Photos"
                              << "D:\\"
                              << "Photos";
    QTest::newRow("one leading backslash") << "\\Photos"
                                           << "D:\\"
                                           << "\\Photos";
    QTest::newRow("folder on this drive") << "D:\\Photos\\"
                                          << "D:\\Photos"
                                          << "D:\\Photos";
    // On the current drive a missing folder changes nothing and the typed text stays, while on
    // another drive the move to that drive still takes place: "E:\Nope" ends at E:\, and the box
    // says so.
    QTest::newRow("missing folder on this drive") << "D:\\Nope"
                                                  << "D:\\"
                                                  << "D:\\Nope";
    QTest::newRow("folder on another drive") << "e:\\Scans"
                                             << "E:\\Scans"
                                             << "E:\\Scans";
    QTest::newRow("missing folder on another drive") << "E:\\Nope"
                                                     << "E:\\"
                                                     << "E:\\";
    QTest::newRow("drive alone") << "E:"
                                 << "E:\\"
                                 << "E:\\";
    QTest::newRow("network path") << "\\\\server\\share"
                                  << "D:\\"
                                  << "\\\\server\\share";
    QTest::newRow("network path with slashes") << "//server/share"
                                               << "D:\\"
                                               << "//server/share";
}

// Sets the text and calls the handler directly. No row may report an error, not even those with a
// missing folder, as someone still typing passes through many paths that do not exist.
void MainWindowTest::pathBoxNavigation()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    WindowFixture f;
    f.folder.makeFolder("Photos");
    f.second.makeFolder("Scans");
    f.open();
    TForm1& w = *f.form;
    w.ComboBox1->setEditText(typed);
    w.ComboBox1Change();
    QVERIFY(f.errors.empty());
    QCOMPARE(QString::fromStdString(w.DirectoryListBox1->currentFolder()), folder);
    QCOMPARE(QString::fromStdString(w.FileListBox1->folder()), folder);
    QCOMPARE(w.ComboBox1->currentText(), shown);
}

void MainWindowTest::foldersDifferingInCaseOnly()
{
    // On a case-sensitive volume these are two folders, and the file list
    // must follow the folder list from one to the other.
    WindowFixture f;
    f.folder.makeFolder("photos");
    f.folder.makeFolder("Photos");
    f.folder.makeFile("photos/lower.jpg");
    f.folder.makeFile("Photos/upper.jpg");
    f.open();
    TForm1& w = *f.form;
    w.DirectoryListBox1->setFolder("D:\\photos");
    QCOMPARE(f.rows(), std::vector<std::string>{"lower.jpg"});
    w.DirectoryListBox1->setFolder("D:\\Photos");
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\Photos"));
    QCOMPARE(w.FileListBox1->folder(), std::string("D:\\Photos"));
    // lower.jpg here would mean that a comparison ignoring case had taken the new folder for the
    // old one and skipped the re-list.
    QCOMPARE(f.rows(), std::vector<std::string>{"upper.jpg"});
}

// A dot is added at the end unless the message already ends with one or with a closing bracket.
void MainWindowTest::errorBox_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dot appended") << "I/O error 21"
                                  << "I/O error 21.";
    QTest::newRow("ends with a dot") << "Done."
                                     << "Done.";
    QTest::newRow("ends with a bracket") << "(21)"
                                         << "(21)";
}

void MainWindowTest::errorBox()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // show() does not return until the box is closed, so the inspection has to be queued before
    // the call. The timer fires inside the event loop of the box, copies what is needed and
    // accepts it; the comparisons follow once show() has returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        modal = box->windowModality() == Qt::ApplicationModal;
        box->accept();
    });
    DefaultErrorHandler::show(message.toStdString());
    QCOMPARE(title, QStringLiteral("Stampwell"));
    QCOMPARE(text, shown);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(modal);
}

void MainWindowTest::exitCloses()
{
    WindowFixture f;
    f.open();
    f.form->show();
    QVERIFY(f.form->isVisible());
    f.form->Exit1->trigger();
    // Closing hides the form but does not destroy it: the fixture still owns the object, so it can
    // be asked here.
    QVERIFY(!f.form->isVisible());
    QVERIFY(f.errors.empty());
}

// Delete has two meanings in the path box: with the list closed it belongs to the text, and with
// the list open it removes the highlighted entry from the history.
void MainWindowTest::deleteKeyInTheOpenHistory()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    w.show();
    w.ComboBox1->addItems({"C:\\a", "C:\\b", "C:\\c"});
    QAbstractItemView* view = w.ComboBox1->view();

    // Closed list: Delete edits the text only.
    QTest::keyClick(w.ComboBox1->lineEdit(), Qt::Key_Delete);
    QCOMPARE(w.ComboBox1->count(), 3);

    // Open list: the highlighted entry goes, also with Shift held, and the
    // list is open again afterwards.
    w.ComboBox1->showPopup();
    QVERIFY(view->isVisible());
    // Row 1 is C:\b, the middle entry, so the comparison below shows that just this one went and
    // that the order of the others is kept.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(w.ComboBox1->history(), (std::vector<std::string>{"C:\\a", "C:\\c"}));
    QVERIFY(view->isVisible());

    // Nothing highlighted: nothing goes.
    view->setCurrentIndex(QModelIndex());
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(w.ComboBox1->count(), 2);
    w.ComboBox1->hidePopup();
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
