// The settings file as the window uses it: the place and the path history
// come back at start and go out at every close.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "app/DefaultErrorHandler.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DisplayText.h"
#include "navigation/FileListBox.h"
#include "navigation/UiGuard.h"
#include "settings/IniBuffer.h"
#include "support/FolderContents.h"
#include "support/NoRootOverride.h"

using namespace stampwell;
using stampwell::test::NoRootOverride;
using stampwell::test::WindowFixture;

namespace {

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The [UsedPaths] section as a save writes it into a new file.
std::string usedPaths(const std::vector<std::string>& entries, const std::string& eol = "\n")
{
    std::string out = "[UsedPaths]" + eol;
    for (int i = 0; i < 30; ++i)
        out += "Path" + std::to_string(i) + "=" + (i < static_cast<int>(entries.size()) ? entries[i] : "") + eol;
    return out;
}

std::string mainForm(const TForm1& w)
{
    return "[MainForm]\nTop=" + std::to_string(w.y()) + "\nLeft=" + std::to_string(w.x()) + "\n";
}

// The settings file's path as the program shows it.
std::string shownPath(WindowFixture& f)
{
    std::string out = "C:";
    for (const char c : f.settingsFile())
        out += c == '/' ? '\\' : c;
    return out;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names = test::FolderContents::names(folder);
    std::sort(names.begin(), names.end());
    return names;
}

void closeByExit(WindowFixture& f)
{
    f.form->show();
    f.form->Exit1->trigger();
    QVERIFY(!f.form->isVisible());
}

QString shown(const std::string& bytes)
{
    return DisplayText::fromBytes(bytes);
}

void clickGo(TForm1& w)
{
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
}

// Replaces the path box's text at once, as a paste does (typed key by key,
// "D:" would already move to the drive's current folder).
void typePath(TForm1& w, const QString& text)
{
    QTest::keyClick(w.ComboBox1->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, w.ComboBox1->lineEdit(), Qt::Key_unknown, text, Qt::NoModifier);
    QCOMPARE(w.ComboBox1->lineEdit()->text().endsWith(text.section('\\', -1)), true);
}

}  // namespace

Q_DECLARE_METATYPE(std::string)

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaultsAndCloseCreatesIt();
    void placeRestored_data();
    void placeRestored();
    void historyWithGapsOpensInItsFirstFolder();
    void thirtyOfFortyKeysLoadedAndSaved();
    void longValueCut();
    void deepFolderLeftOutOfTheFile();
    void deletedEntryLeavesItsSlot();
    void failedSaveIsReportedAndTheWindowCloses_data();
    void failedSaveIsReportedAndTheWindowCloses();
    void errorBoxShowsTheFullPath();
    void aFailedSaveKeepsTheWholeOldFile();
    void longProgramPath();
    void nonUtf8FolderInTheHistory();
    void historyFollowsTheVolumesCaseRule();
    void deleteKeepsThePathBoxText_data();
    void deleteKeepsThePathBoxText();
    void deleteKeyInTheOpenList_data();
    void deleteKeyInTheOpenList();
};

void SettingsWindowTest::missingFileGivesDefaultsAndCloseCreatesIt()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    QVERIFY(!w.testAttribute(Qt::WA_Moved));  // the desktop places the window
    QCOMPARE(w.ComboBox1->count(), 0);
    QCOMPARE(w.ComboBox1->currentText(), QString());
    QVERIFY(namesIn(f.config.path()).empty());  // a load makes nothing
    QVERIFY(namesIn(f.program.path()).empty());
    closeByExit(f);
    QVERIFY(f.errors.empty());

    // A folder that root owns (as every folder of the tests' does when they
    // run as root) is a shared install: the settings go to the user's
    // configuration folder, made private. A folder of an ordinary user's
    // own keeps them beside the program.
    const bool portable = ::getuid() != 0;
    const std::string expected = portable ? f.program.file("Stampwell.INI") : f.config.file("stampwell/Stampwell.INI");
    QCOMPARE(f.settingsFile(), expected);
    QCOMPARE(contentOf(expected), mainForm(w) + usedPaths({}));
    QCOMPARE(namesIn(f.program.path()),
             portable ? std::vector<std::string>{"Stampwell.INI"} : std::vector<std::string>{});
    if (!portable) {
        struct stat st {};
        QCOMPARE(::stat(f.config.file("stampwell").c_str(), &st), 0);
        QCOMPARE(st.st_mode & 07777, 0700u);
    }
}

void SettingsWindowTest::placeRestored_data()
{
    QTest::addColumn<std::string>("stored");
    QTest::addColumn<bool>("moved");  // false: the desktop places the window
    QTest::addColumn<int>("left");    // -1: where the window was
    QTest::addColumn<int>("top");
    const auto row = [](const char* name, const char* stored, bool moved, int left, int top) {
        QTest::newRow(name) << std::string(stored) << moved << left << top;
    };
    row("decimal", "[MainForm]\nTop=98\nLeft=279\n", true, 279, 98);
    row("hex and negative", "[MainForm]\nTop=0x40\nLeft=-30\n", true, -30, 64);
    row("names in other case, CRLF", "[mainform]\r\ntop=$50\r\nLEFT=  +12\r\n", true, 12, 80);
    row("CR line ends", "[MainForm]\rTop=98\rLeft=279\r", true, 279, 98);
    row("top not a number", "[MainForm]\nTop=abc\nLeft=40\n", true, 40, -1);
    row("top only", "[MainForm]\nTop=70\n", true, -1, 70);
    // The place where a window stands before it is shown is no reason to
    // leave a stored place alone.
    row("zero", "[MainForm]\nTop=0\nLeft=0\n", true, 0, 0);
    // The offscreen screen is 800 x 800 at 0, 0: off every screen, the
    // stored place goes, as where the layout of the screens has changed.
    row("far off", "[MainForm]\nTop=99999\nLeft=99999\n", false, -1, -1);
    row("below the screen", "[MainForm]\nTop=800\nLeft=10\n", false, -1, -1);
    row("left of the screen", "[MainForm]\nTop=10\nLeft=-600\n", false, -1, -1);
    // Enough of the title bar to grab it (100 pixels across), or not: one
    // pixel in the screen's corner is out of reach.
    row("grab just on the screen", "[MainForm]\nTop=10\nLeft=700\n", true, 700, 10);
    row("one pixel on the screen", "[MainForm]\nTop=10\nLeft=799\n", false, -1, -1);
    row("beyond X11's coordinates", "[MainForm]\nTop=65636\nLeft=65636\n", false, -1, -1);
    row("neither a number", "[MainForm]\nTop=abc\nLeft=\n", false, -1, -1);
}

void SettingsWindowTest::placeRestored()
{
    QFETCH(std::string, stored);
    QFETCH(bool, moved);
    QFETCH(int, left);
    QFETCH(int, top);
    // Where a window stands while it is created, before the desktop places it.
    QPoint unplaced;
    {
        WindowFixture plain;
        plain.open();
        unplaced = plain.form->pos();
    }
    WindowFixture f;
    f.makeSettingsFile(stored);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.testAttribute(Qt::WA_Moved), moved);
    w.show();
    QCOMPARE(w.pos(), QPoint(left == -1 ? unplaced.x() : left, top == -1 ? unplaced.y() : top));

    // Moved by the user, then closed: the new place goes out.
    w.move(150, 120);
    closeByExit(f);
    QVERIFY(f.errors.empty());
    const std::string text = contentOf(f.settingsFile());
    QCOMPARE(IniBuffer::read(text, "MainForm", "Top"), std::optional<std::string>("120"));
    QCOMPARE(IniBuffer::read(text, "MainForm", "Left"), std::optional<std::string>("150"));
    QCOMPARE(text.substr(0, 10), stored.substr(0, 10));  // the section's own name stays
}

void SettingsWindowTest::historyWithGapsOpensInItsFirstFolder()
{
    WindowFixture f;
    f.folder.makeFolder("one");
    f.folder.makeFolder("two");
    f.folder.makeFile("one/a.txt");
    f.folder.makeFile("one/b.txt");
    f.folder.makeFile("top.txt");
    const std::string before = "; my notes\n[MainForm]\nTop=10\nWidth=5\nLeft=20\n\n[Other]\nPath0=x\n"
                               "[UsedPaths]\nPath0=D:\\one\nPath2=\nPath5=D:\\two\nPath31=kept\n";
    f.makeSettingsFile(before);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.ComboBox1->history(), (std::vector<std::string>{"D:\\one", "D:\\two"}));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("D:\\one"));
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\one"));
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "b.txt"}));

    w.move(20, 10);
    closeByExit(f);
    QVERIFY(f.errors.empty());
    // Gaps closed; every line the program does not write kept as it was;
    // the missing slots after the last key of the section.
    std::string emptySlots;
    for (int i = 6; i < 30; ++i)
        emptySlots += "Path" + std::to_string(i) + "=\n";
    QCOMPARE(contentOf(f.settingsFile()),
             "; my notes\n[MainForm]\nTop=10\nWidth=5\nLeft=20\n\n[Other]\nPath0=x\n"
             "[UsedPaths]\nPath0=D:\\one\nPath2=\nPath5=\nPath31=kept\nPath1=D:\\two\nPath3=\nPath4=\n"
                 + emptySlots);
}

void SettingsWindowTest::thirtyOfFortyKeysLoadedAndSaved()
{
    WindowFixture f;
    std::vector<std::string> entries;
    std::string before = "[MainForm]\r\nTop=0\r\nLeft=0\r\n[UsedPaths]\r\n";
    for (int i = 0; i < 40; ++i) {
        const std::string entry = "C:\\h" + std::to_string(i);
        before += "Path" + std::to_string(i) + "=" + entry + "\r\n";
        if (i < 30)
            entries.push_back(entry);
    }
    f.makeSettingsFile(before);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.ComboBox1->history(), entries);
    w.move(0, 0);
    closeByExit(f);
    QCOMPARE(contentOf(f.settingsFile()), before);  // 30 slots rewritten as they were, 10 kept
}

void SettingsWindowTest::longValueCut()
{
    WindowFixture f;
    std::string value = "D:\\";
    while (value.size() < 3000)
        value += 'x';
    f.makeSettingsFile("[UsedPaths]\nPath0=" + value + "\nPath1=D:\\next\n");
    f.open();
    QCOMPARE(f.form->ComboBox1->history(), (std::vector<std::string>{value.substr(0, 2047), "D:\\next"}));
}

// A history entry longer than a load takes whole is left out of the file:
// the next start never reads it cut, a folder that does not exist, and
// never saves the cut text for good.
void SettingsWindowTest::deepFolderLeftOutOfTheFile()
{
    WindowFixture f([](const test::TempFolder& d) {
        // 25 folders of 200-byte names, entered one at a time: a path of
        // more than 5,000 bytes.
        if (::chdir(d.path().c_str()) != 0)
            throw std::runtime_error("cannot enter " + d.path());
        for (int i = 0; i < 25; ++i) {
            const std::string name(200, static_cast<char>('a' + i));
            if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0)
                throw std::runtime_error("cannot make the deep folders");
        }
        return std::string();  // the process's own folder
    });
    f.open();
    TForm1& w = *f.form;
    w.show();
    const std::string deep = w.DirectoryListBox1->currentFolder();
    QVERIFY(deep.size() > 5000);
    clickGo(w);
    w.DirectoryListBox1->setFolder("D:\\");
    clickGo(w);
    QVERIFY(f.errors.empty());
    QCOMPARE(w.ComboBox1->history(), (std::vector<std::string>{"D:\\", deep}));

    closeByExit(f);
    QVERIFY(f.errors.empty());
    QCOMPARE(contentOf(f.settingsFile()), mainForm(w) + usedPaths({"D:\\"}));
    f.form.reset();
    f.open();
    QCOMPARE(f.form->ComboBox1->history(), std::vector<std::string>{"D:\\"});
}

void SettingsWindowTest::deletedEntryLeavesItsSlot()
{
    WindowFixture f;
    f.makeSettingsFile(usedPaths({"C:\\e0", "C:\\e1", "C:\\e2"}));
    f.open();
    TForm1& w = *f.form;
    w.show();
    QTest::keyClick(w.ComboBox1, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = w.ComboBox1->view();
    QVERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Escape);
    closeByExit(f);
    QVERIFY(f.errors.empty());
    QCOMPARE(contentOf(f.settingsFile()), usedPaths({"C:\\e0", "C:\\e2"}) + mainForm(w));
}

void SettingsWindowTest::failedSaveIsReportedAndTheWindowCloses_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::newRow("read-only file") << "file";
    QTest::newRow("folder refuses writing") << "folder";
    QTest::newRow("full disk") << "disk";
}

void SettingsWindowTest::failedSaveIsReportedAndTheWindowCloses()
{
    QFETCH(QString, refusal);
    WindowFixture f;
    const std::string before = "[MainForm]\r\nTop=1\r\nLeft=2\r\n; note\r\n";
    f.makeSettingsFile(before);
    const std::string settingsFolder = std::filesystem::path(f.settingsFile()).parent_path();
    f.open();
    std::optional<NoRootOverride> guard;
    if (refusal == "file") {
        QCOMPARE(::chmod(f.settingsFile().c_str(), 0444), 0);  // refused even for root
    } else if (refusal == "folder") {
        QCOMPARE(::chmod(settingsFolder.c_str(), 0555), 0);
        guard.emplace();
        if (!guard->active())
            QSKIP("cannot drop root's override");
    } else {
        f.platform.fullAfterWrites = 0;
    }
    f.form->move(300, 200);
    closeByExit(f);
    guard.reset();
    QCOMPARE(f.errors, std::vector<std::string>{"Unable to write to " + shownPath(f)});
    QCOMPARE(contentOf(f.settingsFile()), before);
    QCOMPARE(namesIn(settingsFolder), std::vector<std::string>{"Stampwell.INI"});  // no half-written file left
}

void SettingsWindowTest::errorBoxShowsTheFullPath()
{
    WindowFixture f;
    f.makeSettingsFile("[MainForm]\nTop=1\n");
    QCOMPARE(::chmod(f.settingsFile().c_str(), 0444), 0);
    f.open();
    UiGuard::setHandler(&DefaultErrorHandler::show);
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
    closeByExit(f);
    QCOMPARE(text, QString::fromStdString("Unable to write to " + shownPath(f) + "."));
}

void SettingsWindowTest::aFailedSaveKeepsTheWholeOldFile()
{
    WindowFixture f;
    const std::string before = "[MainForm]\nTop=1\nLeft=2\n[UsedPaths]\nPath0=C:\\old\n";
    f.makeSettingsFile(before);
    f.open();
    TForm1& w = *f.form;
    f.platform.fullAfterWrites = 0;  // the save finds the disk full half-way
    w.move(30, 40);
    closeByExit(f);
    QCOMPARE(f.errors, std::vector<std::string>{"Unable to write to " + shownPath(f)});
    QCOMPARE(contentOf(f.settingsFile()), before);  // not the new place without the new history
}

void SettingsWindowTest::longProgramPath()
{
    WindowFixture f;
    std::string folder = f.program.path();
    while (folder.size() < 400)
        folder += "/" + std::string(60, 'p');
    std::filesystem::create_directories(folder);
    f.platform.programFolder = folder;
    f.folder.makeFolder("start");
    f.makeSettingsFile("[UsedPaths]\nPath0=D:\\start\n");
    f.open();
    QCOMPARE(f.form->DirectoryListBox1->currentFolder(), std::string("D:\\start"));
    closeByExit(f);
    QVERIFY(f.errors.empty());
    QCOMPARE(contentOf(f.settingsFile()), usedPaths({"D:\\start"}) + mainForm(*f.form));
}

void SettingsWindowTest::nonUtf8FolderInTheHistory()
{
    WindowFixture f;
    const std::string e9 = "D:\\caf\xe9", e8 = "D:\\caf\xe8";
    f.folder.makeFolder("caf\xe9");
    f.folder.makeFolder("caf\xe8");
    f.folder.makeFile("caf\xe9/in.txt");
    f.folder.makeFile("caf\xe8/other.txt");
    QCOMPARE(f.platform.setCurrentFolder(e9), 0);
    f.open();
    TForm1& w = *f.form;
    w.show();
    QCOMPARE(w.DirectoryListBox1->currentFolder(), e9);

    // Three runs in the same folder: one entry, held as its bytes.
    for (int i = 0; i < 3; ++i)
        clickGo(w);
    QCOMPARE(w.ComboBox1->history(), std::vector<std::string>{e9});
    QCOMPARE(w.ComboBox1->currentText(), shown(e9));
    QVERIFY(w.ComboBox1->currentText().contains(QChar(0xFFFD)));

    // A second folder that shows the same text is another entry.
    w.DirectoryListBox1->setFolder(e8);
    clickGo(w);
    QCOMPARE(w.ComboBox1->history(), (std::vector<std::string>{e8, e9}));
    QCOMPARE(w.FileListBox1->folder(), e8);

    // Picking the older entry goes back to its folder.
    w.ComboBox1->showPopup();
    QAbstractItemView* view = w.ComboBox1->view();
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(w.DirectoryListBox1->currentFolder(), e9);
    QCOMPARE(f.rows(), std::vector<std::string>{"in.txt"});

    // And the newer one, from another folder.
    w.DirectoryListBox1->setFolder("D:\\");
    w.ComboBox1->showPopup();
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(w.DirectoryListBox1->currentFolder(), e8);

    // Byte for byte through the file, and back at the next start.
    closeByExit(f);
    QVERIFY(f.errors.empty());
    QCOMPARE(contentOf(f.settingsFile()), mainForm(w) + usedPaths({e8, e9}));
    f.form.reset();
    f.open();
    QCOMPARE(f.form->ComboBox1->history(), (std::vector<std::string>{e8, e9}));
    QCOMPARE(f.form->DirectoryListBox1->currentFolder(), e8);
    QCOMPARE(f.rows(), std::vector<std::string>{"other.txt"});
}

void SettingsWindowTest::historyFollowsTheVolumesCaseRule()
{
    WindowFixture f;
    f.folder.makeFolder("Work");
    f.folder.makeFolder("WORK");
    f.folder.makeFile("WORK/upper.txt");
    f.open();
    TForm1& w = *f.form;
    w.show();
    typePath(w, QStringLiteral("D:\\Work"));
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\Work"));
    clickGo(w);
    typePath(w, QStringLiteral("D:\\WORK"));
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\WORK"));
    clickGo(w);
    QCOMPARE(w.ComboBox1->history(), (std::vector<std::string>{"D:\\WORK", "D:\\Work"}));
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("D:\\WORK"));
    QCOMPARE(f.rows(), std::vector<std::string>{"upper.txt"});
    // The same folder again is found where it stands.
    clickGo(w);
    QCOMPARE(w.ComboBox1->count(), 2);
}

void SettingsWindowTest::deleteKeepsThePathBoxText_data()
{
    QTest::addColumn<QStringList>("runs");  // folders with a "Go !" run, in order
    QTest::addColumn<QString>("typed");     // typed into the box afterwards
    QTest::addColumn<int>("deleted");       // highlighted row when Delete is pressed
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("text");
    const QStringList three = {"D:\\s1", "D:\\s2", "D:\\s3"};
    QTest::newRow("shown entry deleted") << three << "" << 0 << QStringList{"D:\\s2", "D:\\s1"} << "D:\\s3";
    QTest::newRow("other entry deleted") << three << "" << 1 << QStringList{"D:\\s3", "D:\\s1"} << "D:\\s3";
    QTest::newRow("last entry deleted") << three << "" << 2 << QStringList{"D:\\s3", "D:\\s2"} << "D:\\s3";
    QTest::newRow("only entry") << QStringList{"D:\\s1"} << "" << 0 << QStringList{} << "D:\\s1";
    QTest::newRow("typed text") << three << "D:\\typ" << 0 << QStringList{"D:\\s2", "D:\\s1"} << "D:\\typ";
}

void SettingsWindowTest::deleteKeepsThePathBoxText()
{
    QFETCH(QStringList, runs);
    QFETCH(QString, typed);
    QFETCH(int, deleted);
    QFETCH(QStringList, after);
    QFETCH(QString, text);
    WindowFixture f;
    for (const char* s : {"s1", "s2", "s3"})
        f.folder.makeFolder(s);
    f.open();
    TForm1& w = *f.form;
    w.show();
    for (const QString& run : runs) {
        typePath(w, run);
        clickGo(w);
    }
    if (!typed.isEmpty())
        typePath(w, typed);
    const std::string folder = w.DirectoryListBox1->currentFolder();

    QTest::keyClick(w.ComboBox1, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = w.ComboBox1->view();
    QVERIFY(view->isVisible());
    view->setCurrentIndex(view->model()->index(deleted, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(w.ComboBox1->currentText(), text);
    QTest::keyClick(view, Qt::Key_Escape);
    QCOMPARE(w.ComboBox1->currentText(), text);
    QStringList history;
    for (const std::string& e : w.ComboBox1->history())
        history << QString::fromStdString(e);
    QCOMPARE(history, after);
    QCOMPARE(w.DirectoryListBox1->currentFolder(), folder);
}

void SettingsWindowTest::deleteKeyInTheOpenList_data()
{
    QTest::addColumn<QString>("shown");     // the box's folder: typed, or "pick" of the first entry
    QTest::addColumn<QString>("caret");     // keys in the text field before the list opens
    QTest::addColumn<bool>("open");         // Alt+Down opens the list
    QTest::addColumn<QString>("listKeys");  // keys, or "mouse" and a row, in the open list
    QTest::addColumn<int>("modifiers");     // held with Delete
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    const QStringList all = {"D:\\s1", "D:\\s2", "D:\\s3"};
    const QStringList noS1 = {"D:\\s2", "D:\\s3"}, noS2 = {"D:\\s1", "D:\\s3"}, noS3 = {"D:\\s1", "D:\\s2"};
    const QString ab = "D:\\ab", b = "D:\\b", s1 = "D:\\s1", pick = "pick", nothing;
    const QString beforeA = "Home Right Right Right";
    const int plain = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // Opened on no entry, the list frames its first one without highlighting it.
    QTest::newRow("nothing highlighted") << ab << nothing << true << nothing << plain << all << ab << ab;
    QTest::newRow("Up leaves nothing highlighted") << ab << nothing << true << "Up" << plain << all << ab << ab;
    QTest::newRow("Down") << ab << nothing << true << "Down" << plain << noS2 << ab << ab;
    QTest::newRow("Down Down") << ab << nothing << true << "Down Down" << plain << noS3 << ab << ab;
    QTest::newRow("under the mouse") << ab << nothing << true << "mouse 0" << plain << noS1 << ab << ab;
    QTest::newRow("opened on the picked entry") << pick << nothing << true << nothing << plain << noS1 << s1 << s1;
    QTest::newRow("Shift+Delete") << ab << nothing << true << "Down" << shift << noS2 << ab << ab;
    QTest::newRow("list closed") << ab << nothing << false << nothing << plain << all << ab << ab;
    // The key then acts in the text field, and the changed text is navigated to.
    QTest::newRow("list closed, caret before a") << ab << beforeA << false << nothing << plain << all << b << b;
    QTest::newRow("nothing highlighted, caret before a") << ab << beforeA << true << nothing << plain << all << b << b;
    QTest::newRow("Down, caret before a") << ab << beforeA << true << "Down" << plain << noS2 << b << b;
    QTest::newRow("Shift+Delete cuts the selected a")
        << ab << beforeA + " Shift+Right" << true << "Down" << shift << noS2 << b << b;
    QTest::newRow("Ctrl+Delete, the word ab") << ab << beforeA << true << "Down" << ctrl << noS2 << "D:\\"
                                              << "D:\\";
    QTest::newRow("picked entry deleted, caret before s")
        << pick << beforeA << true << nothing << plain << noS1 << "D:\\1"
        << "D:\\1";
}

// Delete in the path box: with the list open it takes the highlighted history
// entry out, and in every case then acts in the text field as usual. What
// goes reaches the settings file at the close.
void SettingsWindowTest::deleteKeyInTheOpenList()
{
    QFETCH(QString, shown);
    QFETCH(QString, caret);
    QFETCH(bool, open);
    QFETCH(QString, listKeys);
    QFETCH(int, modifiers);
    QFETCH(QStringList, after);
    QFETCH(QString, text);
    QFETCH(QString, folder);
    WindowFixture f;
    for (const char* s : {"s1", "s2", "s3", "ab", "b", "1"})
        f.folder.makeFolder(s);
    f.makeSettingsFile(usedPaths({"D:\\s1", "D:\\s2", "D:\\s3"}));
    f.open();
    TForm1& w = *f.form;
    w.show();
    QLineEdit* edit = w.ComboBox1->lineEdit();
    edit->setFocus();
    if (shown == "pick")
        QTest::keyClick(edit, Qt::Key_Down);
    else
        typePath(w, shown);
    for (const QString& key : caret.split(' ', Qt::SkipEmptyParts)) {
        if (key == "Home")
            QTest::keyClick(edit, Qt::Key_Home);
        else
            QTest::keyClick(edit, Qt::Key_Right, key == "Right" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QAbstractItemView* view = w.ComboBox1->view();
    if (open) {
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(view->isVisible());
    }
    const QStringList keys = listKeys.split(' ', Qt::SkipEmptyParts);
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == "mouse") {
            const QModelIndex row = view->model()->index(keys[++i].toInt(), 0);
            QTest::mouseMove(view->viewport(), view->visualRect(row).center());
        } else {
            QTest::keyClick(view, keys[i] == "Down" ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    QTest::keyClick(open ? static_cast<QWidget*>(view) : edit, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    if (open) {
        QVERIFY(view->isVisible());  // closed and opened again on the shorter list
        QCOMPARE(view->model()->rowCount(), static_cast<int>(after.size()));
        QTest::keyClick(view, Qt::Key_Escape);
    }

    QStringList history;
    for (const std::string& e : w.ComboBox1->history())
        history << QString::fromStdString(e);
    QCOMPARE(history, after);
    QCOMPARE(edit->text(), text);
    QCOMPARE(QString::fromStdString(w.DirectoryListBox1->currentFolder()), folder);
    closeByExit(f);
    QVERIFY(f.errors.empty());
    std::vector<std::string> entries;
    for (const QString& e : after)
        entries.push_back(e.toStdString());
    QCOMPARE(contentOf(f.settingsFile()), usedPaths(entries) + mainForm(w));
}

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
