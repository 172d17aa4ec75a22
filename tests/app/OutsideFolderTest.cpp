// Folders named from outside the window, by their Linux paths' bytes: the
// folder on the command line, and folders and files dropped on the window
// from a file manager.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DisplayText.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "platform/FileDescriptor.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

using Names = std::vector<std::string>;

// 22 folders of 200-byte names, each ending in "\": more than 4,096 bytes
// of path.
Names deepNames()
{
    Names names;
    for (int i = 0; i < 22; ++i)
        names.push_back(std::string(199, static_cast<char>('a' + i)) + "\\");
    return names;
}

// Makes the deep chain below the process's folder, one name at a time, and
// a file at its bottom; the process stays where it was.
void makeDeep()
{
    const FileDescriptor here(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& name : deepNames())
        if (::mkdir(name.c_str(), 0755) != 0 || ::chdir(name.c_str()) != 0)
            throw std::runtime_error("cannot make the deep folders");
    if (FileDescriptor(::open("deep.txt", O_CREAT | O_WRONLY | O_CLOEXEC, 0644)).close() != 0
        || ::fchdir(here.get()) != 0)
        throw std::runtime_error("cannot make the deep file");
}

std::string joined(const Names& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : "/") + n;
    return out;
}

// Drive D: is the test's folder and the start folder, with a history whose
// first entry is D:\hist; drive E: holds a folder a link leads to.
void prepare(WindowFixture& f)
{
    f.folder.makeFolder("hist");
    f.folder.makeFile("hist/history.txt");
    f.folder.makeFile("top.txt");
    f.folder.makeFolder("sub");
    f.folder.makeFile("sub/file.txt");
    f.folder.makeFile("sub/s.txt");
    f.folder.makeFolder("a\\b");
    f.folder.makeFile("a\\b/ab.txt");
    f.folder.makeFolder("a");
    f.folder.makeFolder("a/b");
    f.folder.makeFile("a/b/not-this.txt");
    f.folder.makeFolder("caf\xe9");
    f.folder.makeFile("caf\xe9/latin.txt");
    f.folder.makeFolder("locked");
    f.folder.makeFile("locked/inside.txt");
    f.platform.notReadyFolders.insert(f.folder.file("locked"));
    std::filesystem::create_directory_symlink("loop", f.folder.file("loop"));
    f.second.makeFolder("target");
    f.second.makeFile("target/t.txt");
    std::filesystem::create_directory_symlink(f.second.file("target"), f.folder.file("to-e"));
    makeDeep();
    f.makeSettingsFile("[UsedPaths]\nPath0=D:\\hist\n");
}

Names namesOf(const QStringList& rows)
{
    Names out;
    for (const QString& r : rows)
        out.push_back(r.toStdString());
    return out;
}

// The window over the prepared folders, shown, in the history's folder.
void openShown(WindowFixture& f)
{
    prepare(f);
    f.open({.folders = &f.platform, .startFolder = std::nullopt});
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    f.runActivationUpdate();
}

// Where the window shows its folder: the folder list's folder by its names,
// the file list's rows, the drive picker and the path box, all together.
void expectShown(WindowFixture& f, const FolderPath& folder, const Names& rows)
{
    TForm1& w = *f.form;
    QCOMPARE(w.DirectoryListBox1->currentFolderPath(), folder);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(w.DriveComboBox1->drive(), folder.drive);
    const std::string shown = w.DirectoryListBox1->currentFolder();
    QCOMPARE(w.FileListBox1->folder(), shown);
    QCOMPARE(w.ComboBox1->bytes(), shown);
    QCOMPARE(w.ComboBox1->currentText(), DisplayText::fromBytes(shown));
    QCOMPARE(f.platform.currentFolderPath(), folder);
}

QUrl fileUrl(const std::string& linuxPath)
{
    return QUrl::fromEncoded(QByteArray("file://")
                             + QByteArray(linuxPath.data(), qsizetype(linuxPath.size())).toPercentEncoding("/"));
}

// A drag over the widget and a drop on it, as the toolkit delivers them:
// through the application, so that what watches the widget sees them.
// Whether the drag was taken.
bool dropOn(QWidget* target, const QMimeData& data, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (!drop.isAccepted())
        return false;
    // Never taken as a move: the source would remove what it gave.
    if (drop.dropAction() != Qt::CopyAction && drop.dropAction() != Qt::LinkAction)
        return false;
    // The folder is entered once the drop is over, by a posted call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
}

}  // namespace

class OutsideFolderTest : public QObject {
    Q_OBJECT

private slots:
    void commandLineFolder_data();
    void commandLineFolder();
    void droppedFolder_data();
    void droppedFolder();
    void dropOfSomethingElse();
};

void OutsideFolderTest::commandLineFolder_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("folder");  // below D:, names joined by "/"; "" for D:\ itself
    QTest::addColumn<char>("drive");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("error");

    const QStringList hist{"history.txt"};
    QTest::newRow("folder") << QByteArray("sub") << QByteArray("sub") << 'd' << QStringList{"file.txt", "s.txt"}
                            << QByteArray();
    QTest::newRow("file: its folder") << QByteArray("sub/file.txt") << QByteArray("sub") << 'd'
                                      << QStringList{"file.txt", "s.txt"} << QByteArray();
    QTest::newRow("name holding \\") << QByteArray("a\\b") << QByteArray("a\\b") << 'd' << QStringList{"ab.txt"}
                                     << QByteArray();
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9") << QByteArray("caf\xe9") << 'd' << QStringList{"latin.txt"}
                               << QByteArray();
    const QByteArray deep = QByteArray::fromStdString(joined(deepNames()));
    QTest::newRow("deeper than 4,096 bytes") << deep << deep << 'd' << QStringList{"deep.txt"} << QByteArray();
    QTest::newRow("the folder it starts in")
        << QByteArray(".") << QByteArray() << 'd' << QStringList{"top.txt"} << QByteArray();
    QTest::newRow("link to a folder on E:")
        << QByteArray("to-e") << QByteArray("target") << 'e' << QStringList{"t.txt"} << QByteArray();
    QTest::newRow("missing") << QByteArray("nope") << QByteArray("hist") << 'd' << hist
                             << QByteArray("Unable to open the folder D:\\nope: File not found");
    QTest::newRow("missing, not UTF-8") << QByteArray("no\xff/x") << QByteArray("hist") << 'd' << hist
                                        << QByteArray("Unable to open the folder D:\\no\xff\\x: File not found");
    QTest::newRow("cannot be entered") << QByteArray("locked") << QByteArray("hist") << 'd' << hist
                                       << QByteArray("Unable to open the folder D:\\locked: I/O error 21");
    QTest::newRow("a file named as a folder")
        << QByteArray("sub/file.txt/") << QByteArray("hist") << 'd' << hist
        << QByteArray("Unable to open the folder D:\\sub\\file.txt: Not a folder: a name in the path is a file");
    QTest::newRow("a link loop") << QByteArray("loop/x") << QByteArray("hist") << 'd' << hist
                                 << QByteArray("Unable to open the folder D:\\loop\\x: Too many levels of links: a "
                                               "link in the path may lead round in a loop");
}

void OutsideFolderTest::commandLineFolder()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, folder);
    QFETCH(char, drive);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, error);
    WindowFixture f;
    prepare(f);
    f.open({.folders = &f.platform, .startFolder = argument.toStdString()});

    Names names;
    for (const QByteArray& n : folder.split('/'))
        if (!n.isEmpty())
            names.push_back(n.toStdString());
    expectShown(f, FolderPath{drive, names}, namesOf(rows));
    QCOMPARE(f.errors, error.isEmpty() ? Names{} : Names{error.toStdString()});
    // The history changes only with a run.
    QCOMPARE(f.form->ComboBox1->history(), Names{"D:\\hist"});
}

void OutsideFolderTest::droppedFolder_data()
{
    QTest::addColumn<QByteArray>("path");    // below D:
    QTest::addColumn<QByteArray>("folder");  // below D:
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("onThePathBox");
    QTest::addColumn<bool>("asAFileManagerSendsIt");
    QTest::addColumn<QString>("error");

    QTest::newRow("folder") << QByteArray("sub") << QByteArray("sub") << QStringList{"file.txt", "s.txt"} << false
                            << false << "";
    QTest::newRow("file: its folder") << QByteArray("sub/file.txt") << QByteArray("sub")
                                      << QStringList{"file.txt", "s.txt"} << false << false << "";
    QTest::newRow("not UTF-8 and holding \\, as a file manager sends it")
        << QByteArray("caf\xe9") << QByteArray("caf\xe9") << QStringList{"latin.txt"} << false << true << "";
    QTest::newRow("name holding \\, on the path box")
        << QByteArray("a\\b") << QByteArray("a\\b") << QStringList{"ab.txt"} << true << false << "";
    QTest::newRow("cannot be entered") << QByteArray("locked") << QByteArray("hist") << QStringList{"history.txt"}
                                       << false << false << "Unable to open the folder D:\\locked: I/O error 21";
    QTest::newRow("missing") << QByteArray("gone") << QByteArray("hist") << QStringList{"history.txt"} << false << false
                             << "Unable to open the folder D:\\gone: File not found";
    // A NUL encoded in the address: said so, and shown as it was encoded.
    QTest::newRow("a NUL in a name") << QByteArray("sub\0x", 5) << QByteArray("hist") << QStringList{"history.txt"}
                                     << false << true
                                     << "Unable to open the folder D:\\sub%00x: A name cannot hold the character NUL "
                                        "(%00)";
}

void OutsideFolderTest::droppedFolder()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, folder);
    QFETCH(QStringList, rows);
    QFETCH(bool, onThePathBox);
    QFETCH(bool, asAFileManagerSendsIt);
    QFETCH(QString, error);
    WindowFixture f;
    openShown(f);
    TForm1& w = *f.form;
    // Without a folder on the command line: the history's first.
    expectShown(f, FolderPath{'d', {"hist"}}, {"history.txt"});

    const std::string linuxPath = f.folder.file(path.toStdString());
    QMimeData data;
    if (asAFileManagerSendsIt)
        data.setData(QStringLiteral("text/uri-list"), fileUrl(linuxPath).toEncoded() + "\r\n");
    else
        data.setUrls({fileUrl(linuxPath)});
    QVERIFY(dropOn(onThePathBox ? static_cast<QWidget*>(w.ComboBox1->lineEdit()) : &w, data));

    expectShown(f, FolderPath{'d', {folder.toStdString()}}, namesOf(rows));
    QCOMPARE(f.errors, error.isEmpty() ? Names{} : Names{error.toStdString()});
    QCOMPARE(w.ComboBox1->history(), Names{"D:\\hist"});
}

// Text, or a file of another machine, is no folder to go to.
void OutsideFolderTest::dropOfSomethingElse()
{
    WindowFixture f;
    openShown(f);
    TForm1& w = *f.form;

    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("file://elsewhere") + QString::fromStdString(f.folder.file("sub")))});
    QVERIFY(!dropOn(&w, remote));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/sub"))});
    QVERIFY(!dropOn(&w, web));
    // Offered only as a move: refused, so nothing is given away.
    QMimeData moved;
    moved.setUrls({fileUrl(f.folder.file("sub"))});
    QVERIFY(!dropOn(&w, moved, Qt::MoveAction));
    QCOMPARE(w.DirectoryListBox1->currentFolderPath(), (FolderPath{'d', {"hist"}}));
    // Text dropped on the path box is the box's own, as before.
    QMimeData text;
    text.setText(QStringLiteral("xyz"));
    QVERIFY(dropOn(w.ComboBox1->lineEdit(), text));
    QVERIFY(w.ComboBox1->lineEdit()->text().contains(QStringLiteral("xyz")));
    QVERIFY(f.errors.empty());
}

QTEST_MAIN(OutsideFolderTest)
#include "OutsideFolderTest.moc"
