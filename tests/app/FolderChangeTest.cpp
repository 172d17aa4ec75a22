// Changes of folder that fail, start folders that cannot be read, folder
// names holding "\" and folders deeper than a path text can name: the lists
// never show one folder while the program works in another.
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "navigation/UiGuard.h"
#include "platform/FileDescriptor.h"
#include "support/NoRootOverride.h"

using namespace stampwell;
using stampwell::test::NoRootOverride;
using stampwell::test::TempFolder;
using stampwell::test::WindowFixture;

namespace {

constexpr long long Jan1st2010 = 1262304000;  // 2010-01-01 00:00:00 UTC
constexpr long long March15th2021 = 1615766400;

std::string processFolder()
{
    return std::filesystem::current_path().string();
}

int folderRow(const DirectoryListBox& dirs, const QString& text)
{
    for (int i = 0; i < dirs.count(); ++i)
        if (dirs.item(i)->text() == text)
            return i;
    return -1;
}

QStringList folderRows(const DirectoryListBox& dirs)
{
    QStringList out;
    for (int i = 0; i < dirs.count(); ++i)
        out << dirs.item(i)->text();
    return out;
}

void doubleClickFolder(DirectoryListBox& dirs, const QString& text)
{
    const int row = folderRow(dirs, text);
    QVERIFY2(row >= 0, qPrintable(text));
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, dirs.visualItemRect(dirs.item(row)).center());
}

void clickRow(FileListBox& list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(row, 0)).center());
}

void showWindow(WindowFixture& f)
{
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.runActivationUpdate();
}

// UPPERCASE for every row, by the "Go !" button.
void upperCaseAll(TForm1& w)
{
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(1);
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
}

// 22 folders of 200-character names: more than 4,096 bytes of path.
std::vector<std::string> deepNames()
{
    std::vector<std::string> names;
    for (int i = 0; i < 22; ++i)
        names.push_back(std::string(199, static_cast<char>('a' + i)) + "\\");
    return names;
}

// Makes the chain of folders below `top` and enters the deepest, one name at
// a time (no path text that long is taken).
void makeAndEnterDeep(const std::string& top)
{
    if (::chdir(top.c_str()) != 0)
        throw std::runtime_error("cannot enter " + top);
    for (const std::string& name : deepNames()) {
        if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0)
            throw std::runtime_error("cannot make the deep folders");
    }
}

// Drive D: holds x and sub, where the window starts; sub holds the files
// a.txt and doc and the folders deep, .hidden and doc2.
std::string startInSub(const TempFolder& d)
{
    d.makeFolder("x");
    for (const char* folder : {"sub/deep", "sub/.hidden", "sub/doc2"})
        d.makeFolder(folder);
    d.makeFile("sub/a.txt");
    d.makeFile("sub/doc");
    return d.file("sub");
}

// Replaces the path box's text at once, as a paste does.
void pastePath(TForm1& w, const QString& text)
{
    QLineEdit* edit = w.ComboBox1->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
}

// Types into the path box key by key, over its whole text.
void typePath(TForm1& w, const QString& text)
{
    QLineEdit* edit = w.ComboBox1->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

}  // namespace

class FolderChangeTest : public QObject {
    Q_OBJECT

private slots:
    void failedChangeChangesNothing_data();
    void failedChangeChangesNothing();
    void startFolderThatCannotBeRead_data();
    void startFolderThatCannotBeRead();
    void namesHoldingBackslashes_data();
    void namesHoldingBackslashes();
    void deepStartFolder();
    void busyPointerForTheWholeListing();
    void startReadsTheFolderOnceForBothLists();
    void pathBoxShowsTheFolderReached_data();
    void pathBoxShowsTheFolderReached();
    void typingKeyByKey_data();
    void typingKeyByKey();
};

void FolderChangeTest::failedChangeChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("double-click, enter only") << "double-click" << 0311 << "File access denied";
    QTest::newRow("Enter key, enter only") << "enter key" << 0311 << "File access denied";
    QTest::newRow("path box, enter only") << "path box" << 0311 << "";
    QTest::newRow("double-click, no access") << "double-click" << 0000 << "File access denied";
}

void FolderChangeTest::failedChangeChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(int, mode);
    QFETCH(QString, message);
    WindowFixture f;
    f.folder.makeFile("same.txt");
    f.folder.makeFolder("locked");
    f.folder.makeFile("locked/same.txt");
    f.folder.makeFolder("other");
    f.folder.setMtime("same.txt", Jan1st2010);
    f.folder.setMtime("locked/same.txt", Jan1st2010);
    ::chmod(f.folder.file("locked").c_str(), static_cast<mode_t>(mode));

    std::optional<NoRootOverride> user(std::in_place);
    if (!user->active())
        QSKIP("root's override of file modes cannot be dropped here");
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    f.errors.clear();
    DirectoryListBox& dirs = *w.DirectoryListBox1;
    const QStringList foldersBefore = folderRows(dirs);

    if (how == "double-click") {
        doubleClickFolder(dirs, "locked");
    } else if (how == "enter key") {
        dirs.setCurrentRow(folderRow(dirs, "locked"));
        QTest::keyClick(&dirs, Qt::Key_Return);
    } else {
        w.ComboBox1->lineEdit()->setFocus();
        QTest::keyClicks(w.ComboBox1->lineEdit(), "D:\\locked");
    }

    const std::vector<std::string> expectedErrors =
        message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()};
    QCOMPARE(f.errors, expectedErrors);
    // Everything still on the folder it showed, together.
    QCOMPARE(dirs.currentFolder(), std::string("D:\\"));
    QCOMPARE(folderRows(dirs), foldersBefore);
    QCOMPARE(w.FileListBox1->folder(), std::string("D:\\"));
    QCOMPARE(f.rows(), std::vector<std::string>{"same.txt"});
    QCOMPARE(w.DriveComboBox1->drive(), 'd');
    QCOMPARE(w.ComboBox1->currentText(), how == "path box" ? QStringLiteral("D:\\locked") : QString());
    QCOMPARE(f.platform.currentFolder(), std::string("D:\\"));
    QCOMPARE(processFolder(), f.folder.path());

    // "Go !" on the shown, selected file changes that file only.
    clickRow(*w.FileListBox1, 0);
    QTest::mouseClick(w.Files_Selected, Qt::LeftButton);
    QVERIFY(w.Files_Selected->isChecked());
    w.MonthCalendar1->setSelectedDate(QDate(2021, 3, 15));
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QCOMPARE(w.ComboBox1->history(), std::vector<std::string>{"D:\\"});
    user.reset();
    QCOMPARE(f.folder.mtime("same.txt"), March15th2021);
    QCOMPARE(f.folder.mtime("locked/same.txt"), Jan1st2010);
    ::chmod(f.folder.file("locked").c_str(), 0755);
}

void FolderChangeTest::startFolderThatCannotBeRead_data()
{
    QTest::addColumn<QString>("start");        // what keeps the start folder from being read
    QTest::addColumn<QString>("message");      // each error reported
    QTest::addColumn<QString>("folder");       // the folder list's folder
    QTest::addColumn<QStringList>("folders");  // its rows
    const QStringList chain{"d:\\", "locked"};
    QTest::newRow("no access") << "mode 0000"
                               << "File access denied"
                               << "D:\\locked" << chain;
    QTest::newRow("enter only") << "mode 0311"
                                << "File access denied"
                                << "D:\\locked" << chain;
    QTest::newRow("not ready") << "not ready"
                               << "I/O error 21"
                               << "D:\\locked" << chain;
    // No other folder is shown or made current in its place.
    QTest::newRow("removed") << "removed"
                             << "File not found"
                             << "" << QStringList();
}

// The folder list is built before the window shows: it lists the chain alone
// and leaves the report to the file list's first read, after the show.
void FolderChangeTest::startFolderThatCannotBeRead()
{
    QFETCH(QString, start);
    QFETCH(QString, message);
    QFETCH(QString, folder);
    QFETCH(QStringList, folders);
    std::optional<NoRootOverride> user;
    if (start.startsWith("mode")) {
        user.emplace();
        if (!user->active())
            QSKIP("root's override of file modes cannot be dropped here");
    }
    std::string locked;
    WindowFixture f([&](const TempFolder& d) {
        d.makeFile("outside.txt");
        locked = d.makeFolder("locked");
        d.makeFolder("locked/sub");
        d.makeFile("locked/inside.txt");
        if (start.startsWith("mode"))
            ::chmod(locked.c_str(), static_cast<mode_t>(start.mid(5).toInt(nullptr, 8)));
        if (start != "removed")
            return locked;
        const std::string gone = d.makeFolder("gone");
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0)
            throw std::runtime_error("cannot remove the start folder");
        return std::string();  // the process's own folder, which is gone
    });
    if (start == "not ready")
        f.platform.notReadyFolders.insert(locked);

    // An error box runs an event loop of its own; one opened inside the
    // show of the window ended the program.
    bool showing = false;
    bool reportedWhileShowing = false;
    UiGuard::setHandler([&](const std::string& message) {
        f.errors.push_back(message);
        reportedWhileShowing = reportedWhileShowing || showing;
        QEventLoop box;
        QTimer::singleShot(0, &box, &QEventLoop::quit);
        box.exec();
    });
    f.form = std::make_unique<TForm1>(f.platform);
    TForm1& w = *f.form;
    QVERIFY(f.errors.empty());
    QCOMPARE(folderRows(*w.DirectoryListBox1), folders);
    showing = true;
    w.show();
    showing = false;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.runActivationUpdate();

    QVERIFY(!reportedWhileShowing);
    QVERIFY(!f.errors.empty());
    for (const std::string& e : f.errors)
        QCOMPARE(QString::fromStdString(e), message);
    QCOMPARE(QString::fromStdString(w.DirectoryListBox1->currentFolder()), folder);
    QCOMPARE(folderRows(*w.DirectoryListBox1), folders);
    QCOMPARE(QString::fromStdString(w.FileListBox1->folder()), folder);
    QCOMPARE(w.FileListBox1->count(), 0);
    if (start == "removed") {
        QCOMPARE(w.DriveComboBox1->drive(), '\0');
        char* cwd = ::getcwd(nullptr, 0);
        const int cwdError = errno;
        std::free(cwd);
        QVERIFY(cwd == nullptr);
        QCOMPARE(cwdError, ENOENT);
    }

    // "Go !" has no rows to work on and changes nothing anywhere.
    upperCaseAll(w);
    QVERIFY(w.isVisible());
    QCOMPARE(w.FileListBox1->count(), 0);
    user.reset();
    QVERIFY(std::filesystem::exists(f.folder.file("outside.txt")));
    QVERIFY(std::filesystem::exists(f.folder.file("locked/inside.txt")));

    // The path box still leads somewhere real.
    f.errors.clear();
    typePath(w, "D:\\");
    QVERIFY(f.errors.empty());
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\"));
    QCOMPARE(f.rows(), std::vector<std::string>{"outside.txt"});
    QCOMPARE(processFolder(), f.folder.path());
    ::chmod(locked.c_str(), 0755);
}

void FolderChangeTest::namesHoldingBackslashes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("mine");
    QTest::addColumn<QString>("notMine");
    QTest::newRow("started in a\\b") << "w/a\\b"
                                     << "" << QStringList{"d:\\", "w", "a\\b"} << "w/a\\b/mine.txt"
                                     << "w/a/b/other.txt";
    QTest::newRow("double-click on a\\b") << "w"
                                          << "a\\b" << QStringList{"d:\\", "w", "a\\b"} << "w/a\\b/mine.txt"
                                          << "w/a/b/other.txt";
    QTest::newRow("double-click on x\\..\\..\\decoy")
        << "sub"
        << "x\\..\\..\\decoy" << QStringList{"d:\\", "sub", "x\\..\\..\\decoy"} << "sub/x\\..\\..\\decoy/mine.txt"
        << "decoy/other.txt";
}

void FolderChangeTest::namesHoldingBackslashes()
{
    QFETCH(QString, start);
    QFETCH(QString, enter);
    QFETCH(QStringList, chain);
    QFETCH(QString, mine);
    QFETCH(QString, notMine);
    WindowFixture f([&](const TempFolder& d) {
        for (const char* folder : {"w/a\\b", "w/a/b", "sub/x\\..\\..\\decoy", "decoy"})
            d.makeFolder(folder);
        d.makeFile(mine.toStdString());
        d.makeFile(notMine.toStdString());
        return d.file(start.toStdString());
    });
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    if (!enter.isEmpty())
        doubleClickFolder(*w.DirectoryListBox1, enter);
    QVERIFY(f.errors.empty());
    QCOMPARE(f.rows(), std::vector<std::string>{"mine.txt"});
    QCOMPARE(folderRows(*w.DirectoryListBox1), chain);
    QCOMPARE(w.DirectoryListBox1->currentFolderPath().names.back(), chain.back().toStdString());

    upperCaseAll(w);
    QVERIFY(f.errors.empty());
    QCOMPARE(f.rows(), std::vector<std::string>{"MINE.TXT"});
    const std::string renamed = mine.toStdString().replace(mine.size() - 8, 8, "MINE.TXT");
    QVERIFY(std::filesystem::exists(f.folder.file(renamed)));
    QVERIFY(std::filesystem::exists(f.folder.file(notMine.toStdString())));
}

void FolderChangeTest::deepStartFolder()
{
    WindowFixture f([](const TempFolder& d) {
        d.makeFile("top.txt");
        makeAndEnterDeep(d.path());
        if (FileDescriptor(::open("deep.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644)).close() != 0)
            throw std::runtime_error("cannot make the deep file");
        return std::string();  // the process's own folder
    });
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    QVERIFY(f.errors.empty());
    DirectoryListBox& dirs = *w.DirectoryListBox1;
    QCOMPARE(dirs.currentFolderPath().names, deepNames());
    QVERIFY(dirs.currentFolder().size() > 4096);
    QCOMPARE(f.rows(), std::vector<std::string>{"deep.txt"});

    // Up one folder and down again through the list, at that depth.
    QCOMPARE(dirs.count(), 23);
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, dirs.visualItemRect(dirs.item(21)).center());
    QVERIFY(f.errors.empty());
    QCOMPARE(dirs.currentFolderPath().names.size(), std::size_t(21));
    QCOMPARE(f.rows(), std::vector<std::string>{});
    doubleClickFolder(dirs, QString::fromStdString(deepNames().back()));
    QCOMPARE(f.rows(), std::vector<std::string>{"deep.txt"});

    upperCaseAll(w);
    QVERIFY(f.errors.empty());
    QCOMPARE(f.rows(), std::vector<std::string>{"DEEP.TXT"});
    QVERIFY(std::filesystem::exists(f.folder.file("top.txt")));

    // Dates are read and written there too.
    w.RG_FNameChange->setItemIndex(0);
    QTest::mouseClick(w.Files_All, Qt::LeftButton);
    w.MonthCalendar1->setSelectedDate(QDate(2021, 3, 15));
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QVERIFY(f.errors.empty());
    QCOMPARE(w.Edit1->text(), QStringLiteral("3/15/21"));
}

void FolderChangeTest::busyPointerForTheWholeListing()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.makeFolder("sub");
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    std::vector<int> shapes;
    f.platform.onList = [&] {
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.push_back(c ? c->shape() : -1);
    };

    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);  // runs an update
    doubleClickFolder(*w.DirectoryListBox1, "sub");
    QCOMPARE(shapes, (std::vector<int>{Qt::BusyCursor, Qt::BusyCursor}));
    QVERIFY(!QGuiApplication::overrideCursor());

    // An update that fails gives the pointer back too.
    f.platform.notReadyFolders.insert(f.folder.file("sub"));
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QCOMPARE(f.errors, std::vector<std::string>{"I/O error 21"});
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The window reads its start folder once for both lists when it is made,
// the file list's first read taking its rows from that read, and once more
// for the update of the first activation, which sees what came since.
void FolderChangeTest::startReadsTheFolderOnceForBothLists()
{
    WindowFixture f;
    f.folder.makeFile("b.txt");
    f.folder.makeFile("a.txt");
    f.folder.makeFolder("sub");
    int reads = 0;
    f.platform.onList = [&] { ++reads; };
    f.form = std::make_unique<TForm1>(f.platform);
    TForm1& w = *f.form;
    QCOMPARE(reads, 1);
    QCOMPARE(folderRows(*w.DirectoryListBox1).last(), QStringLiteral("sub"));
    f.folder.makeFile("c.txt");

    w.show();
    f.runActivationUpdate();
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(reads, 2);
    QVERIFY(f.errors.empty());
    QCOMPARE(w.FileListBox1->caretIndex(), 0);
    QCOMPARE(std::filesystem::current_path(), std::filesystem::path(f.folder.path()));
}

void FolderChangeTest::pathBoxShowsTheFolderReached_data()
{
    QTest::addColumn<QString>("text");      // put into the path box at once, as a paste does
    QTest::addColumn<bool>("ok");           // then the OK button is clicked
    QTest::addColumn<QString>("shown");     // the box's text afterwards
    QTest::addColumn<QString>("selected");  // and its selected part, after the caret
    const QString sub = "D:\\sub", none;
    QTest::newRow("trailing backslash, OK") << "D:\\sub\\" << true << sub << none;
    QTest::newRow("drive alone") << "d:" << false << sub << "\\sub";
    QTest::newRow("drive letter in lower case") << "d:\\sub" << false << sub << none;
    QTest::newRow("slashes") << "D:/sub" << false << sub << none;
    QTest::newRow("dot-dot form") << "D:\\sub\\deep\\..\\..\\sub" << false << sub << none;
    QTest::newRow("dot-dot form, OK") << "D:\\x\\..\\sub\\deep\\.." << true << sub << none;
    QTest::newRow("a file of the folder, OK") << "D:\\sub\\a.txt" << true << sub << none;
    QTest::newRow("a mask, OK") << "D:\\sub\\*.txt" << true << sub << none;
    QTest::newRow("the folder's own text, OK") << sub << true << sub << none;
    // Typed, the folder's path and the start of one more name stay for the
    // next key.
    QTest::newRow("trailing backslash") << sub + "\\" << false << sub + "\\" << none;
    QTest::newRow("a file of the folder") << sub + "\\a.txt" << false << sub + "\\a.txt" << none;
}

// A path to the folder already shown changes neither list; the path box then
// shows the folder as the system spells it.
void FolderChangeTest::pathBoxShowsTheFolderReached()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, shown);
    QFETCH(QString, selected);
    WindowFixture f(startInSub);
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\sub"));
    int reads = 0;
    f.platform.onList = [&] { ++reads; };
    QSignalSpy changes(w.DirectoryListBox1, &DirectoryListBox::folderChanged);

    pastePath(w, text);
    if (ok)
        QTest::mouseClick(w.BitBtn_OK, Qt::LeftButton);

    QLineEdit* edit = w.ComboBox1->lineEdit();
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(edit->cursorPosition(), static_cast<int>(shown.size() - selected.size()));
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\sub"));
    QCOMPARE(reads, 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "doc"}));
    QVERIFY(f.errors.empty());
}

void FolderChangeTest::typingKeyByKey_data()
{
    QTest::addColumn<QString>("before");  // typed first, key by key, to be elsewhere
    QTest::addColumn<QString>("typed");   // key by key over the whole text
    QTest::addColumn<QString>("folder");  // reached, and shown in the box
    const QString here, driveE = "E:\\", deep = "D:\\sub\\deep", x = "D:\\x";
    QTest::newRow("below the folder shown") << here << deep << deep;
    QTest::newRow("a hidden folder below it") << here << QString("D:\\sub\\.hidden") << QString("D:\\sub\\.hidden");
    QTest::newRow("a folder named on from a file") << here << QString("D:\\sub\\doc2") << QString("D:\\sub\\doc2");
    QTest::newRow("another folder of the drive") << here << x << x;
    QTest::newRow("from another drive") << driveE << x << x;
    QTest::newRow("from another drive, below its folder") << driveE << deep << deep;
    QTest::newRow("drive letter in lower case") << driveE << QString("d:\\x") << x;
}

// Each step of the typing that names a folder is navigated to and shows the
// folder in the box; the next keys still type on to the path meant.
void FolderChangeTest::typingKeyByKey()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    WindowFixture f(startInSub);
    f.open();
    TForm1& w = *f.form;
    showWindow(f);
    if (!before.isEmpty()) {
        typePath(w, before);
        QCOMPARE(QString::fromStdString(w.DirectoryListBox1->currentFolder()), before);
    }

    typePath(w, typed);
    QCOMPARE(QString::fromStdString(w.DirectoryListBox1->currentFolder()), folder);
    QCOMPARE(w.ComboBox1->currentText(), folder);
    QCOMPARE(w.ComboBox1->lineEdit()->cursorPosition(), static_cast<int>(folder.size()));
    QVERIFY(f.errors.empty());
}

QTEST_MAIN(FolderChangeTest)
#include "FolderChangeTest.moc"
