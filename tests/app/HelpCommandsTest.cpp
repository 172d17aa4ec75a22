// The Help menu, F1 and the home page, through a recorder that stands in for
// the help viewer and the browser, and through the real viewer.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/SpinEdit.h"
#include "help/ApplicationHelp.h"
#include "help/HelpBrowser.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"
#include "help/HelpViewerService.h"
#include "help/HomePage.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

const std::string HelpFilePath = "/nowhere/Stampwell.qhc";

struct Recorder : HelpService {
    std::vector<std::string> files;
    std::vector<HelpRequest> requests;
    std::vector<std::string> urls;
    bool answer = true;

    bool request(const std::string& file, const HelpRequest& r) override
    {
        files.push_back(file);
        requests.push_back(r);
        return answer;
    }
    bool openUrl(const std::string& url) override
    {
        urls.push_back(url);
        return answer;
    }
    QString text() const
    {
        QStringList parts;
        for (const HelpRequest& r : requests)
            parts << QString::fromStdString(r.text());
        return parts.join(QStringLiteral(", "));
    }
};

// Counts the F1 presses that reach a widget, to show the key goes on.
struct KeyCounter : QObject {
    int f1 = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1)
            ++f1;
        return false;
    }
};

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

QWidget* control(TForm1& w, const QString& name)
{
    if (name == "path box")
        return w.ComboBox1;
    if (name == "folder list")
        return w.DirectoryListBox1;
    if (name == "file list")
        return w.FileListBox1;
    if (name == "calendar")
        return w.MonthCalendar1;
    if (name == "spin edit")
        return w.SE_Minutes;
    if (name == "drive picker")
        return w.DriveComboBox1;
    if (name == "date box")
        return w.Edit1;
    return nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<HelpRequest>)

class HelpCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuCommands_data();
    void menuCommands();
    void indexMakesBothRequestsWhenTheFirstFails();
    void homePage();
    void f1Anywhere_data();
    void f1Anywhere();
    void f1Repeats();
    void otherKeysAskNothing();
    void f1InTheOpenPathHistory();
    void releaseAtProgramEnd();

    void missingHelpFileShowsNothing();
    void viewerShowsTopicsInAWindowOfItsOwn();
    void viewerGoesWithTheMainWindow();

private:
    void showAndActivate(WindowFixture& f);
    Recorder recorder_;
};

void HelpCommandsTest::init()
{
    recorder_ = Recorder{};
    ApplicationHelp::setService(&recorder_);
    ApplicationHelp::setHelpFile(HelpFilePath);
}

void HelpCommandsTest::cleanup()
{
    ApplicationHelp::setService(nullptr);
    ApplicationHelp::setHelpFile({});
}

void HelpCommandsTest::showAndActivate(WindowFixture& f)
{
    f.form->show();
    f.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
}

void HelpCommandsTest::menuCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<std::vector<HelpRequest>>("expected");
    QTest::newRow("Contents") << "Content1" << std::vector<HelpRequest>{HelpRequest::contents()};
    QTest::newRow("Index") << "Index1"
                           << std::vector<HelpRequest>{HelpRequest::showFile(), HelpRequest::runMacro("SEARCH()")};
    QTest::newRow("History") << "History1" << std::vector<HelpRequest>{HelpRequest::showTopic(9500)};
    QTest::newRow("About") << "About1" << std::vector<HelpRequest>{HelpRequest::showTopic(9999)};
}

void HelpCommandsTest::menuCommands()
{
    QFETCH(QString, command);
    QFETCH(std::vector<HelpRequest>, expected);
    WindowFixture f;
    f.open();
    QAction* actions[] = {f.form->Content1, f.form->Index1, f.form->History1, f.form->About1};
    const QStringList names = {"Content1", "Index1", "History1", "About1"};
    actions[names.indexOf(command)]->trigger();

    QVERIFY2(recorder_.requests == expected, qPrintable(recorder_.text()));
    for (const std::string& file : recorder_.files)
        QCOMPARE(file, HelpFilePath);
    QVERIFY(recorder_.urls.empty());
    QVERIFY(f.errors.empty());
    // No dialog of the program's own, for "About" or any other command.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QDialog*>(w) && w->isVisible()));
}

void HelpCommandsTest::indexMakesBothRequestsWhenTheFirstFails()
{
    WindowFixture f;
    f.open();
    recorder_.answer = false;
    f.form->Index1->trigger();
    QCOMPARE(recorder_.text(), QStringLiteral("show file, macro SEARCH()"));
    QVERIFY(f.errors.empty());
}

void HelpCommandsTest::homePage()
{
    WindowFixture f;
    f.open();
    // No browser: the answer is false, and nothing is shown.
    recorder_.answer = false;
    f.form->MyHomepage1->trigger();
    QCOMPARE(recorder_.urls, std::vector<std::string>{HomePageUrl});
    QVERIFY(recorder_.requests.empty());
    QVERIFY(f.errors.empty());
    QVERIFY(f.form->isEnabled());
    QVERIFY(QString::fromLatin1(HomePageUrl).startsWith(QLatin1String("https://")));
}

void HelpCommandsTest::f1Anywhere_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    const QStringList places = {"path box", "folder list", "file list", "calendar", "spin edit", "drive picker",
                                "date box"};
    const std::pair<const char*, Qt::KeyboardModifiers> mods[] = {
        {"alone", Qt::NoModifier},
        {"Shift", Qt::ShiftModifier},
        {"Ctrl", Qt::ControlModifier},
        {"Alt", Qt::AltModifier},
        {"Shift+Ctrl+Alt", Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier}};
    for (const QString& place : places)
        for (const auto& [name, m] : mods)
            QTest::addRow("%s, %s", qPrintable(place), name) << place << m;
}

void HelpCommandsTest::f1Anywhere()
{
    QFETCH(QString, where);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture f;
    f.open();
    showAndActivate(f);
    QWidget* target = control(*f.form, where);
    target->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == target
                                                || target->isAncestorOf(QApplication::focusWidget())));
    QWidget* focused = QApplication::focusWidget();
    KeyCounter counter;
    focused->installEventFilter(&counter);

    QTest::keyClick(focused, Qt::Key_F1, modifiers);

    QCOMPARE(recorder_.text(), QStringLiteral("topic 200"));
    QCOMPARE(recorder_.files, std::vector<std::string>{HelpFilePath});
    // Not consumed: the focused control still gets the key.
    QCOMPARE(counter.f1, 1);
    QVERIFY(f.errors.empty());
}

void HelpCommandsTest::f1Repeats()
{
    WindowFixture f;
    f.open();
    showAndActivate(f);
    f.form->FileListBox1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.form->FileListBox1));
    // Holding F1 down: one key-down, three repeats, one key-up.
    for (bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(f.form->FileListBox1, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(f.form->FileListBox1, &release);
    QCOMPARE(recorder_.text(), QStringLiteral("topic 200, topic 200, topic 200, topic 200"));
}

void HelpCommandsTest::otherKeysAskNothing()
{
    WindowFixture f;
    f.open();
    showAndActivate(f);
    f.form->SE_Hours->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.form->SE_Hours));
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Help, Qt::Key_A, Qt::Key_Up, Qt::Key_Escape})
        QTest::keyClick(f.form->SE_Hours, key);
    QVERIFY2(recorder_.requests.empty(), qPrintable(recorder_.text()));
}

void HelpCommandsTest::f1InTheOpenPathHistory()
{
    WindowFixture f;
    f.open();
    showAndActivate(f);
    f.form->ComboBox1->addItem(QStringLiteral("D:\\"));
    f.form->ComboBox1->addItem(QStringLiteral("C:\\"));
    f.form->ComboBox1->setFocus();
    f.form->ComboBox1->showPopup();
    QAbstractItemView* view = f.form->ComboBox1->view();
    QTRY_VERIFY(view->isVisible());
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget* target = QApplication::activePopupWidget()->focusWidget() ? QApplication::activePopupWidget()->focusWidget()
                                                                       : QApplication::activePopupWidget();
    QTest::keyClick(target, Qt::Key_F1);
    QCOMPARE(recorder_.text(), QStringLiteral("topic 200"));
    f.form->ComboBox1->hidePopup();
}

void HelpCommandsTest::releaseAtProgramEnd()
{
    {
        WindowFixture f;
        f.open();
        f.form->History1->trigger();
        f.form.reset();
        QCOMPARE(recorder_.text(), QStringLiteral("topic 9500, release"));
        QCOMPARE(recorder_.files.back(), HelpFilePath);
    }
    // Released once, whatever the window did before.
    QCOMPARE(recorder_.requests.size(), std::size_t(2));
}

void HelpCommandsTest::missingHelpFileShowsNothing()
{
    HelpViewerService viewer;
    ApplicationHelp::setService(&viewer);
    WindowFixture f;
    ApplicationHelp::setHelpFile(f.folder.file("Stampwell.qhc"));
    f.open();
    showAndActivate(f);
    const QList<QWidget*> before = visibleWindows();

    for (QAction* a : {f.form->Content1, f.form->Index1, f.form->History1, f.form->About1})
        a->trigger();
    f.form->FileListBox1->setFocus();
    QTest::keyClick(f.form->FileListBox1, Qt::Key_F1);
    QTest::qWait(50);

    QVERIFY(!viewer.viewer());
    QCOMPARE(visibleWindows(), before);
    QVERIFY(f.errors.empty());
    QVERIFY(f.form->isEnabled());
    // The viewer only reads: no collection appears where none was.
    struct stat st {};
    QCOMPARE(::stat(f.folder.file("Stampwell.qhc").c_str(), &st), -1);
    // The window still works.
    f.form->Files_All->click();
    QVERIFY(f.form->Files_All->isChecked());
}

void HelpCommandsTest::viewerShowsTopicsInAWindowOfItsOwn()
{
    HelpViewerService viewer;
    ApplicationHelp::setService(&viewer);
    WindowFixture f;
    ApplicationHelp::setHelpFile(STAMPWELL_HELP_COLLECTION);
    f.open();
    showAndActivate(f);

    f.form->FileListBox1->setFocus();
    QTest::keyClick(f.form->FileListBox1, Qt::Key_F1, Qt::ShiftModifier);
    HelpViewer* v = viewer.viewer();
    QVERIFY(v);
    QVERIFY(v->isVisible());
    QVERIFY(v->isWindow());
    QVERIFY(v->parentWidget() == nullptr);
    QVERIFY2(v->browser()->source().path().endsWith(QLatin1String("/window.html")),
             qPrintable(v->browser()->source().toString()));

    const std::pair<QAction*, const char*> topics[] = {
        {f.form->History1, "/history.html"}, {f.form->About1, "/about.html"}, {f.form->Content1, "/index.html"}};
    for (const auto& [action, page] : topics) {
        action->trigger();
        QCOMPARE(viewer.viewer(), v);
        QVERIFY2(v->browser()->source().path().endsWith(QLatin1String(page)), page);
    }
    QCOMPARE(v->tabs()->currentWidget(), v->contentsTab());

    f.form->Index1->trigger();
    QCOMPARE(v->tabs()->currentWidget(), v->searchTab());
    // The viewer does not hold the program up: the main window takes input.
    f.form->Files_Selected->click();
    QVERIFY(f.form->Files_Selected->isChecked());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QDialog*>(w) && w->isVisible()));
    QVERIFY(f.errors.empty());
}

void HelpCommandsTest::viewerGoesWithTheMainWindow()
{
    HelpViewerService viewer;
    ApplicationHelp::setService(&viewer);
    ApplicationHelp::setHelpFile(STAMPWELL_HELP_COLLECTION);
    WindowFixture f;
    f.open();
    f.form->About1->trigger();
    QVERIFY(viewer.viewer() && viewer.viewer()->isVisible());
    // Closing the main window ends the program even with the viewer open.
    QVERIFY(!viewer.viewer()->testAttribute(Qt::WA_QuitOnClose));
    f.form.reset();
    QVERIFY(!viewer.viewer());
}

QTEST_MAIN(HelpCommandsTest)
#include "HelpCommandsTest.moc"
