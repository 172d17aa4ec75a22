// A long "Go !" run: the window answers meanwhile (it paints, with the busy
// pointer), takes no input, keeps a close request for the run's end and
// shows how far the run is once it has lasted a second. The run's date
// pass waits at its first file until the test lets it go on.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "WindowFixture.h"
#include "app/RadioGroup.h"
#include "navigation/FileListBox.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

constexpr long long Jan1st2010 = 1262304000;  // 2010-01-01 00:00:00 UTC

// Holds the run's thread until the test opens it. Should the test never
// get to open it (a window that does not answer during a run), the run goes
// on after a minute, and the test fails rather than hang.
class Gate {
public:
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait_for(lock, std::chrono::minutes(1), [this] { return open_; });
    }
    void open()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Calls back at each paint of a widget.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted) : painted_(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> painted_;
};

std::string name(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "f%04d.txt", i);
    return text;
}

// A window over `count` files, "All Files" to get an absolute date.
void openOver(WindowFixture& f, int count)
{
    for (int i = 0; i < count; ++i) {
        f.folder.makeFile(name(i));
        f.folder.setMtime(name(i), Jan1st2010);
    }
    f.open();
    TForm1& w = *f.form;
    w.Files_All->setChecked(true);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

// Clicks "Go !" and, once the run shows its progress while its first file
// waits, calls `meanwhile` before letting the run go on. The status bar's
// texts, in their order; `written`, when given, gets how many dates the
// run's passes came to write.
QStringList slowRun(WindowFixture& f, const std::function<void()>& meanwhile, int* writes = nullptr)
{
    TForm1& w = *f.form;
    Gate gate;
    std::atomic<int> written{0};
    f.platform.beforeDateWrite = [&](const std::string&) {
        if (written++ == 0)
            gate.wait();
    };
    QStringList texts;
    bool seen = false;
    const QMetaObject::Connection shown =
        QObject::connect(w.StatusBar1, &QStatusBar::messageChanged, [&](const QString& text) {
            texts << text;
            if (seen || text.isEmpty())
                return;
            seen = true;
            meanwhile();
            gate.open();
        });
    // Should the progress never show, the run goes on, and the test fails
    // on the texts rather than hang.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&] { gate.open(); });
    failsafe.start(60000);
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QObject::disconnect(shown);
    f.platform.beforeDateWrite = nullptr;
    if (writes)
        *writes = written;
    return texts;
}

}  // namespace

class LongRunTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void progressShowsThenGoes_data();
    void progressShowsThenGoes();
    void aShortRunShowsNothing();
    void paintsWithTheBusyPointer();
    void inputChangesNothing();
    void aCloseWaitsForTheRunsEnd();
};

void LongRunTest::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

void LongRunTest::progressShowsThenGoes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("en_US") << "en_US"
                           << "Dates: 0 of 1,200 files";
    QTest::newRow("de_DE") << "de_DE"
                           << "Dates: 0 of 1.200 files";
}

void LongRunTest::progressShowsThenGoes()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QLocale::setDefault(QLocale(locale));
    WindowFixture f;
    openOver(f, 1200);
    const QStringList texts = slowRun(f, [] {});
    // Held at its first file, the run shows none done; on a busy machine
    // the rest may take long enough to be shown too.
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts.first(), shown);
    QCOMPARE(texts.last(), QString());
    for (const QString& text : texts.mid(1, texts.size() - 2))
        QVERIFY2(text.startsWith(QStringLiteral("Dates: ")) && text.endsWith(shown.mid(shown.indexOf(" of "))),
                 qPrintable(text));
    QCOMPARE(f.form->StatusBar1->currentMessage(), QString());
    QVERIFY(f.folder.mtime(name(1199)) != Jan1st2010);
    QVERIFY(f.errors.empty());
}

void LongRunTest::aShortRunShowsNothing()
{
    WindowFixture f;
    openOver(f, 3);
    QSignalSpy texts(f.form->StatusBar1, &QStatusBar::messageChanged);
    QTest::mouseClick(f.form->ChangeFileAttr_go, Qt::LeftButton);
    QVERIFY(f.folder.mtime(name(2)) != Jan1st2010);
    QCOMPARE(texts.count(), 0);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void LongRunTest::paintsWithTheBusyPointer()
{
    // While the run holds at its first file, its progress is painted; then
    // the file list, asked to repaint as when a window over it goes away,
    // is painted from the event loop, and the pointer is the busy one.
    WindowFixture f;
    openOver(f, 3);
    TForm1& w = *f.form;
    Gate gate;
    std::atomic<int> written{0};
    f.platform.beforeDateWrite = [&](const std::string&) {
        if (written++ == 0)
            gate.wait();
    };
    bool progressPainted = false;
    bool listPainted = false;
    Qt::CursorShape pointer = Qt::ArrowCursor;
    const PaintWatch bar(w.StatusBar1, [&] {
        if (progressPainted || w.StatusBar1->currentMessage().isEmpty())
            return;
        progressPainted = true;
        w.FileListBox1->viewport()->update();
    });
    const PaintWatch list(w.FileListBox1->viewport(), [&] {
        if (!progressPainted || listPainted)
            return;
        listPainted = true;
        if (const QCursor* c = QGuiApplication::overrideCursor())
            pointer = c->shape();
        gate.open();
    });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [&] { gate.open(); });
    failsafe.start(60000);
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    f.platform.beforeDateWrite = nullptr;
    QVERIFY(progressPainted);
    QVERIFY(listPainted);
    QCOMPARE(pointer, Qt::BusyCursor);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(written.load(), 3);
}

void LongRunTest::inputChangesNothing()
{
    WindowFixture f;
    openOver(f, 3);
    TForm1& w = *f.form;
    QString path;
    int writes = 0;
    const QStringList texts = slowRun(
        f,
        [&] {
            // As the run's history step left it.
            path = w.ComboBox1->lineEdit()->text();
            // Typing, a click on a radio button, a row, the list's pop-up
            // menu and "Go !" once more.
            QTest::keyClicks(w.ComboBox1->lineEdit(), "zz");
            QTest::keyClick(w.ComboBox1->lineEdit(), Qt::Key_Return);
            QTest::mouseClick(w.Files_none, Qt::LeftButton);
            const QRect row = w.FileListBox1->visualRect(w.FileListBox1->model()->index(1, 0));
            QTest::mouseClick(w.FileListBox1->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
            QTest::mouseClick(w.FileListBox1->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
            QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
        },
        &writes);
    QVERIFY(!texts.isEmpty());
    QCOMPARE(w.ComboBox1->lineEdit()->text(), path);
    QVERIFY(w.Files_All->isChecked());
    QVERIFY(!w.FileListBox1->isSelected(1));
    QVERIFY(!w.PopupMenu1->isVisible());
    // One pass over the three files: no second run came.
    QCOMPARE(writes, 3);
    QVERIFY(f.errors.empty());
}

void LongRunTest::aCloseWaitsForTheRunsEnd()
{
    WindowFixture f;
    openOver(f, 3);
    TForm1& w = *f.form;
    bool stayed = false;
    slowRun(f, [&] {
        // The desktop's close request, as the window system hands it over.
        QCloseEvent close;
        QCoreApplication::sendEvent(w.windowHandle(), &close);
        w.close();
        QCoreApplication::processEvents();
        stayed = w.isVisible() && !std::filesystem::exists(f.settingsFile());
    });
    QVERIFY(stayed);
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.folder.mtime(name(i)) != Jan1st2010);
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(std::filesystem::exists(f.settingsFile()));
}

QTEST_MAIN(LongRunTest)
#include "LongRunTest.moc"
