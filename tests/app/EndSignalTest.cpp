// A signal that asks the program to end (log-off, kill, a closed terminal,
// Ctrl+C) runs the close query, as the desktop's question at log-off does:
// the place and the path history are saved, a failed save is told on
// standard error, and the event loop ends. Real signals to the test's own
// process, with the window up and the event loop running.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "app/DefaultErrorHandler.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/FileListBox.h"
#include "navigation/UiGuard.h"
#include "platform/EndRequests.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

constexpr long long Jan1st2010 = 1262304000;  // 2010-01-01 00:00:00 UTC
constexpr int Day = 86400;
// What the event loop gives back when the guard below had to end it.
constexpr int NoEnd = 99;

std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a save writes into a new settings file: the window's place and the
// history.
std::string savedSettings(int top, int left, const std::vector<std::string>& history)
{
    std::string out = "[MainForm]\nTop=" + std::to_string(top) + "\nLeft=" + std::to_string(left) + "\n[UsedPaths]\n";
    for (int i = 0; i < 30; ++i)
        out += "Path" + std::to_string(i) + "=" + (i < int(history.size()) ? history[i] : "") + "\n";
    return out;
}

// Runs the application's event loop, as the program does, until something
// ends it; `meanwhile` runs from within the loop.
int runEventLoop(const std::function<void()>& meanwhile)
{
    QTimer::singleShot(0, meanwhile);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(NoEnd); });
    guard.start(10000);
    return QCoreApplication::exec();
}

// Waits until the signal has come through to the pipe.
bool requestArrived(int timeoutMs = 5000)
{
    pollfd p{EndRequests::descriptor(), POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) == 1;
}

// Standard error, written to a file while the object lives.
class StandardError {
public:
    StandardError() : saved_(::dup(2))
    {
        const int fd = ::open(file_.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardError() { restore(); }
    std::string text()
    {
        restore();
        return contentOf(file_);
    }

private:
    void restore()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
    }
    test::TempFolder folder_;
    std::string file_ = folder_.file("stderr.txt");
    int saved_;
};

// The window up with one file, moved, after a run that put D:\ into the
// history.
void openAndRun(WindowFixture& f)
{
    f.folder.makeFile("x.txt");
    f.open();
    TForm1& w = *f.form;
    w.move(137, 61);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QCOMPARE(w.ComboBox1->history(), std::vector<std::string>{"D:\\"});
}

bool aBoxIsOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            return true;
    return false;
}

// Calls `then` from the event loop of the first message box that shows.
void whenABoxOpens(const std::function<void()>& then)
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [watch, then] {
        if (!aBoxIsOpen())
            return;
        watch->stop();
        watch->deleteLater();
        then();
    });
    watch->start(5);
}

}  // namespace

class EndSignalTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void signalRunsTheCloseQuery_data();
    void signalRunsTheCloseQuery();
    void failedSaveIsToldOnStandardError();
    void signalWhileABoxIsOpen();
    void signalWhileTheCloseQuerysBoxIsOpen();
    void secondSignalDuringTheSave();
    void signalDuringARunWaitsForItsEnd();
};

void EndSignalTest::initTestCase()
{
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        ::signal(s, SIG_DFL);
    QCOMPARE(EndRequests::catchSignals(), 0);
}

void EndSignalTest::init()
{
    // Nothing left over from a case before.
    (void)EndRequests::take();
}

void EndSignalTest::signalRunsTheCloseQuery_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (log-off, kill)") << int(SIGTERM);
    QTest::newRow("SIGHUP (closed terminal)") << int(SIGHUP);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
}

void EndSignalTest::signalRunsTheCloseQuery()
{
    QFETCH(int, signal);
    WindowFixture f;
    openAndRun(f);
    TForm1& w = *f.form;
    QVERIFY(!std::filesystem::exists(f.settingsFile()));

    QCOMPARE(runEventLoop([signal] { ::kill(::getpid(), signal); }), 0);
    QVERIFY(w.endRequested());
    QVERIFY(!w.isVisible());
    QCOMPARE(contentOf(f.settingsFile()), savedSettings(w.y(), w.x(), {"D:\\"}));
    QCOMPARE(w.x(), 137);
    QCOMPARE(w.y(), 61);
    QVERIFY(f.errors.empty());
}

void EndSignalTest::failedSaveIsToldOnStandardError()
{
    WindowFixture f;
    openAndRun(f);
    f.platform.fullAfterWrites = 0;
    StandardError err;
    QCOMPARE(runEventLoop([] { ::kill(::getpid(), SIGTERM); }), 0);
    QVERIFY(f.form->endRequested());
    std::string shown = "C:";
    for (const char c : f.settingsFile())
        shown += c == '/' ? '\\' : c;
    // One line, the message; no box for no one to answer.
    QCOMPARE(err.text(), "Unable to write to " + shown + "\n");
    QVERIFY(f.errors.empty());
}

// A box's event loop takes the signal: the settings are saved, the box goes
// and the program ends without anyone pressing OK.
void EndSignalTest::signalWhileABoxIsOpen()
{
    WindowFixture f;
    f.folder.makeFolder("slow");
    f.platform.notReadyFolders.insert(f.folder.file("slow"));
    openAndRun(f);
    TForm1& w = *f.form;
    UiGuard::setHandler(&DefaultErrorHandler::show);
    bool boxWasOpen = false;
    const int code = runEventLoop([&] {
        whenABoxOpens([&] {
            boxWasOpen = aBoxIsOpen();
            ::kill(::getpid(), SIGTERM);
        });
        // A double-click on a folder that does not answer: "I/O error 21".
        DirectoryListBox& dirs = *w.DirectoryListBox1;
        const auto rows = dirs.findItems(QStringLiteral("slow"), Qt::MatchExactly);
        QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, dirs.visualItemRect(rows.front()).center());
    });
    QCOMPARE(code, 0);
    QVERIFY(boxWasOpen);
    QVERIFY(!aBoxIsOpen());
    QVERIFY(w.endRequested());
    QVERIFY(!w.isVisible());
    QCOMPARE(contentOf(f.settingsFile()), savedSettings(w.y(), w.x(), {"D:\\"}));
}

// "Exit" whose save failed shows its box; a signal then ends the program
// without a second save.
void EndSignalTest::signalWhileTheCloseQuerysBoxIsOpen()
{
    WindowFixture f;
    openAndRun(f);
    TForm1& w = *f.form;
    UiGuard::setHandler(&DefaultErrorHandler::show);
    f.platform.fullAfterWrites = 0;
    int saves = 0;
    f.platform.onWrite = [&] { ++saves; };
    bool boxWasOpen = false;
    StandardError err;
    const int code = runEventLoop([&] {
        whenABoxOpens([&] {
            boxWasOpen = aBoxIsOpen();
            ::kill(::getpid(), SIGTERM);
        });
        w.Exit1->trigger();
    });
    QCOMPARE(code, 0);
    QVERIFY(boxWasOpen);
    QVERIFY(!aBoxIsOpen());
    QVERIFY(!w.isVisible());
    QCOMPARE(saves, 1);
    QCOMPARE(err.text(), std::string());
}

// Another signal while the first one's save runs (a log-off sends SIGTERM
// and SIGHUP at once) neither cuts the save short nor starts another.
void EndSignalTest::secondSignalDuringTheSave()
{
    WindowFixture f;
    openAndRun(f);
    TForm1& w = *f.form;
    int writes = 0;
    bool secondArrived = false;
    f.platform.onWrite = [&] {
        if (writes++ == 0) {
            ::kill(::getpid(), SIGHUP);
            secondArrived = requestArrived();
        }
    };
    QCOMPARE(runEventLoop([] { ::kill(::getpid(), SIGTERM); }), 0);
    QVERIFY(secondArrived);
    QCOMPARE(contentOf(f.settingsFile()), savedSettings(w.y(), w.x(), {"D:\\"}));
    const int afterFirstSave = writes;
    // The second signal is still in the pipe, not taken: with the pipe
    // readable, a pass of the event loop would have answered it had anything
    // still listened; nothing ran again.
    QVERIFY(requestArrived(0));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCOMPARE(writes, afterFirstSave);
    QCOMPARE(EndRequests::take(), int(SIGHUP));
}

// A run takes its course: the loop answers a signal once the run is over.
void EndSignalTest::signalDuringARunWaitsForItsEnd()
{
    WindowFixture f;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        f.folder.makeFile(name);
        f.folder.setMtime(name, Jan1st2010);
    }
    f.open();
    TForm1& w = *f.form;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.CB_AddDate, Qt::LeftButton);
    QTest::mouseClick(w.Files_All, Qt::LeftButton);
    w.SE_DaysToAdd->setValue(1);
    bool sent = false;
    bool arrived = false;
    f.platform.afterUtcToLocal = [&] {
        if (!sent) {
            sent = true;
            ::kill(::getpid(), SIGTERM);
            arrived = requestArrived();
        }
    };
    QCOMPARE(runEventLoop([&] { QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton); }), 0);
    QVERIFY(sent);
    QVERIFY(arrived);
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QCOMPARE(f.folder.mtime(name), Jan1st2010 + Day);
    QVERIFY(w.endRequested());
    QCOMPARE(contentOf(f.settingsFile()), savedSettings(w.y(), w.x(), {"D:\\"}));
}

QTEST_MAIN(EndSignalTest)
#include "EndSignalTest.moc"
