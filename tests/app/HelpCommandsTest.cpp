// The Help menu, F1 and the home page, through a recorder that stands in for
// the help viewer and the browser, and through the real viewer.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResult>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/SpinEdit.h"
#include "help/ApplicationHelp.h"
#include "help/HelpBrowser.h"
#include "help/HelpSearchIndex.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"
#include "help/HelpViewerService.h"
#include "help/HomePage.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "support/FileEvents.h"
#include "support/FolderState.h"
#include "support/InstalledHelp.h"
#include "support/NoRootOverride.h"
#include "support/ScopedVariable.h"

using namespace stampwell;
using stampwell::test::FileEvents;
using stampwell::test::FolderState;
using stampwell::test::InstalledHelp;
using stampwell::test::NoRootOverride;
using stampwell::test::ScopedVariable;
using stampwell::test::TempFolder;
using stampwell::test::WindowFixture;

namespace {

// The tests drive the main window through menu actions and key events and check what reaches the
// HelpService registered with ApplicationHelp. Before a test, init() registers the recorder and a
// made-up help file path; tests that need the real viewer replace both with a HelpViewerService
// and a collection of their own before they open the window, and cleanup() clears the
// registration. For broken or outdated help, damage() alters one thing in a private copy of the
// built collection, give() issues the command, and the folder is compared with its earlier state.
// The service has to outlive the window, because destroying the window still sends it a release
// request.
const std::string HelpFilePath = "/nowhere/Stampwell.qhc";

struct Recorder : HelpService {
    std::vector<std::string> files;
    std::vector<HelpRequest> requests;
    std::vector<std::string> urls;
    // Returned by both request() and openUrl(). Setting it to false plays a help viewer or browser
    // that fails, while the calls are still recorded.
    bool answer = true;

    // Records before it answers, so a refused request shows up too. Entries of files and requests
    // at the same index belong to the same call.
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
    // Puts the whole sequence into one string, so a single comparison checks number, order and
    // content: showTopic(9500) followed by a release gives "topic 9500, release".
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
    // Runs before the watched widget handles the event, and returns false so that the widget still
    // gets it. Auto-repeated presses count as well.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1)
            ++f1;
        return false;
    }
};

// Turns the place names from f1Anywhere_data() into the form's widgets. A new row there needs an
// entry here too, because f1Anywhere() uses the result without a null check.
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

// What is done to the help installed in the program's folder before a test.
enum class Damage {
    None,
    Missing,             // no collection at all
    IndexFolderMissing,  // the search index's folder is gone
    IndexOlder,          // the index is older than the documentation
    DocumentationNewer,  // the documentation changed after the collection was made
    Garbage,             // the collection overwritten with other bytes
    Empty,               // the collection cut to nothing
    NoDocumentation,     // a sound collection that holds no documentation
    Unreadable,          // no read permission (for a user without root's override)
    Folder,              // a folder in the collection's place
};

// Starts from an intact copy and changes one thing; Missing returns before the copy, so its folder
// stays without help. The QVERIFYs below leave only this function when they fail, so a caller has
// to ask QTest::currentTestFailed() before going on.
void damage(const TempFolder& install, Damage what)
{
    namespace fs = std::filesystem;
    const std::string collection = install.file("Stampwell.qhc");
    if (what == Damage::Missing)
        return;
    InstalledHelp::copy(STAMPWELL_HELP_COLLECTION, install.path());
    switch (what) {
    case Damage::IndexFolderMissing: fs::remove_all(install.file(".Stampwell")); break;
    // Only the time is set. The index keeps its content, so its age is the one thing that can rule
    // it out.
    case Damage::IndexOlder: install.setMtime(".Stampwell/fts", 946684800); break;
    case Damage::DocumentationNewer:
        fs::last_write_time(install.file("Stampwell.qch"), fs::file_time_type::clock::now());
        break;
    case Damage::Garbage: {
        // Keeps the original size and fills it with a fixed pattern, so a failure can be repeated:
        // byte 0 is 0, and byte 1 is the low eight bits of 2654435761 >> 13 = 324027, which is
        // 187.
        std::string bytes(fs::file_size(collection), '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything opens the collection.
        std::ofstream(collection, std::ios::binary | std::ios::trunc) << bytes;
        break;
    }
    case Damage::Empty: fs::resize_file(collection, 0); break;
    case Damage::NoDocumentation: {
        // The copied collection has to go first, or setupData() would open it with its registered
        // documentation instead of making an empty one. The engine must not be read-only to write
        // the new file, and it is destroyed at the end of this block, before the viewer opens the
        // collection.
        fs::remove(collection);
        QHelpEngineCore empty(QString::fromStdString(collection));
        empty.setReadOnly(false);
        QVERIFY(empty.setupData());
        QVERIFY(empty.registeredDocumentations().isEmpty());
        break;
    }
    case Damage::Unreadable: fs::permissions(collection, fs::perms::none); break;
    case Damage::Folder:
        fs::remove(collection);
        fs::create_directory(collection);
        break;
    case Damage::None:
    case Damage::Missing: break;
    }
}

// The program's folder with its help as `what` leaves it, named as the
// application's help file, and the program's own help service.
struct InstalledProgram {
    // The members are built before this body runs, in their declared order: the folder exists when
    // damage() fills it, and places exists when service is constructed from it. ApplicationHelp is
    // given the address of a member, so declare this object before the WindowFixture; the window
    // is then destroyed first and can still release the help.
    explicit InstalledProgram(Damage what)
    {
        damage(folder, what);
        ApplicationHelp::setService(&service);
        ApplicationHelp::setHelpFile(collection());
    }
    std::string collection() const { return folder.file("Stampwell.qhc"); }

    TempFolder folder;
    LinuxPlatform places;  // the user's cache as the environment names it
    HelpViewerService service{places};
};

// Makes the program's folder read-only, as a system-wide install is for
// its users.
void makeReadOnly(const TempFolder& install)
{
    namespace fs = std::filesystem;
    // Folders keep their execute bit (0555), so the files in them can still be opened; without the
    // write bit no entry can be created, renamed or deleted there. The top folder is not among the
    // iterator's entries and is set separately below.
    for (const auto& entry : fs::recursive_directory_iterator(install.path()))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0555) : fs::perms(0444));
    fs::permissions(install.path(), fs::perms(0555));
}

// Every change to a folder's entries that inotify reports; opening and
// reading are not among them.
constexpr std::uint32_t ChangeEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// The command as the user gives it: a menu command of the main window, or
// F1 in its file list.
void give(WindowFixture& f, const QString& command)
{
    if (command == "F1") {
        f.form->FileListBox1->setFocus();
        // Sent straight to the list, so this does not depend on the focus change having taken
        // effect.
        QTest::keyClick(f.form->FileListBox1, Qt::Key_F1);
        return;
    }
    // The menu item whose caption, its access key's mark left out, is the
    // command.
    for (QAction* action : f.form->Help1->actions())
        if (action->text().remove(QLatin1Char('&')) == command) {
            action->trigger();
            return;
        }
    // Reached when no caption matched, for example after a menu text was changed. QFAIL marks the
    // test as failed but returns only from give(), so the calling test carries on.
    QFAIL(qPrintable("no command " + command + " in the Help menu"));
}

// Types `words` into the viewer's search box and presses Enter; gives the
// pages found.
QStringList searchInViewer(HelpViewer& viewer, const QString& words)
{
    // On failure the result is a single message in place of page names. That fails a check for a
    // certain page and a check for an empty result alike, and the message shows up where the pages
    // are printed.
    QHelpSearchEngine* search = viewer.searchEngine();
    auto* box = search->queryWidget()->findChild<QLineEdit*>();
    if (!box)
        return {QStringLiteral("no search box")};
    // Has to exist before Enter is pressed, or a search that finishes at once would go unnoticed
    // and the wait would time out.
    QSignalSpy done(search, &QHelpSearchEngine::searchingFinished);
    // The box keeps its text between calls on the same viewer. Without this, a second search would
    // have its words added to those of the first.
    box->clear();
    QTest::keyClicks(box, words);
    QTest::keyClick(box, Qt::Key_Return);
    if (!done.wait(20000))
        return {QStringLiteral("no answer")};
    QStringList pages;
    // The range runs from 0 to the number of hits, so no page is left out. Only the file name of
    // each address is kept, which is why callers compare with plain names such as "names.html".
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount()))
        pages << r.url().fileName();
    return pages;
}

// Looks at any depth for a regular file named "fts"; a folder of that name does not count. A
// missing folder is answered first, because the iterator throws on a path that does not exist.
bool holdsASearchIndex(const std::string& folder)
{
    namespace fs = std::filesystem;
    if (!fs::exists(folder))
        return false;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "fts" && entry.is_regular_file())
            return true;
    return false;
}

}  // namespace

// Lets addColumn() and QFETCH carry these types in the data tables. The macro has to stand at
// global scope and before the functions that use the types.
Q_DECLARE_METATYPE(std::vector<HelpRequest>)
Q_DECLARE_METATYPE(Damage)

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

    void unavailableHelpSaysSo_data();
    void unavailableHelpSaysSo();
    void helpInstalledMeanwhileIsShown();
    void installedHelpIsOnlyRead_data();
    void installedHelpIsOnlyRead();
    void viewerShowsTopicsInAWindowOfItsOwn();
    void viewerGoesWithTheMainWindow();

private:
    void showAndActivate(WindowFixture& f);
    // One object serves all tests. init() assigns a fresh value to it, so the address handed to
    // ApplicationHelp stays the same.
    Recorder recorder_;
    // The viewer builds search indexes in the user's cache: a folder of the
    // test's own.
    std::optional<TempFolder> cache_;
    std::optional<ScopedVariable> cacheHome_;
};

void HelpCommandsTest::init()
{
    // The folder must exist before its path goes into the environment. Both come before the test
    // body, where the LinuxPlatform objects that use the cache are made.
    cache_.emplace();
    cacheHome_.emplace("XDG_CACHE_HOME", cache_->path().c_str());
    // Empties the three lists and sets answer back to true, so a test that played a failure does
    // not affect the next one.
    recorder_ = Recorder{};
    ApplicationHelp::setService(&recorder_);
    ApplicationHelp::setHelpFile(HelpFilePath);
}

void HelpCommandsTest::cleanup()
{
    // Runs after failed tests as well. A service local to the test has gone out of scope by now,
    // so the registered pointer is dropped first; then the variable is restored before the folder
    // it names is deleted.
    ApplicationHelp::setService(nullptr);
    ApplicationHelp::setHelpFile({});
    cacheHome_.reset();
    cache_.reset();
}

void HelpCommandsTest::showAndActivate(WindowFixture& f)
{
    f.form->show();
    f.form->activateWindow();
    // Activation is up to the window system and arrives later. Until the window is active,
    // QApplication::focusWidget() does not report its controls, and the focus checks in the tests
    // would fail.
    QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
}

void HelpCommandsTest::menuCommands_data()
{
    // The action's object name, which menuCommands() passes to findChild(), not the caption that
    // give() looks for.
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
    QAction* action = f.form->findChild<QAction*>(command);
    QVERIFY2(action, qPrintable(command));
    action->trigger();

    // Compares whole lists, so order and number count: for "Index" the file has to be shown first
    // and the search macro run second, and an extra request fails the row.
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
    // Both requests now get false as their answer. The expected text still lists the two, so the
    // second must be made whatever became of the first.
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
    // Exactly one entry: a browser that fails to open is not asked a second time, and the address
    // goes through openUrl() rather than as a help request.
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
    // Seven places with five modifier settings each give 35 rows, named like "path box, Shift".
    // The strings must match those in control().
    const QStringList places = {"path box",  "folder list",  "file list", "calendar",
                                "spin edit", "drive picker", "date box"};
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
    // A compound control may hand the focus to a child, such as the line edit of an editable combo
    // box, so a focused descendant is accepted too. The key and the counter below go to the widget
    // that really has the focus.
    QTRY_VERIFY(QApplication::focusWidget()
                && (QApplication::focusWidget() == target || target->isAncestorOf(QApplication::focusWidget())));
    QWidget* focused = QApplication::focusWidget();
    KeyCounter counter;
    focused->installEventFilter(&counter);

    QTest::keyClick(focused, Qt::Key_F1, modifiers);

    // The same topic is expected for every place and modifier, and a single entry shows that the
    // key was not handled twice on its way up through the parent widgets.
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
        // The last argument marks the event as an auto-repeat. The events are built by hand
        // because keyClick() would send a release after each press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(f.form->FileListBox1, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(f.form->FileListBox1, &release);
    // One press and three repeats make four requests; the release adds none.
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
    // Key_Help is in the list on purpose: Qt reports it as a key of its own, and only F1 is meant
    // to ask for help.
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
    // An open pop-up takes the keyboard, so the key goes to its focus widget, or to the pop-up
    // itself if nothing in it has the focus. Sending it to the combo box would bypass the case
    // tested here.
    QWidget* target = QApplication::activePopupWidget()->focusWidget()
        ? QApplication::activePopupWidget()->focusWidget()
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
        // Destroying the window is what sends the release. The recorder belongs to the test
        // object, so it can still be read afterwards.
        f.form.reset();
        QCOMPARE(recorder_.text(), QStringLiteral("topic 9500, release"));
        QCOMPARE(recorder_.files.back(), HelpFilePath);
    }
    // Released once, whatever the window did before.
    QCOMPARE(recorder_.requests.size(), std::size_t(2));
}

void HelpCommandsTest::unavailableHelpSaysSo_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("missing");
    // Six kinds of damage with five commands each give 30 rows. Only an absent collection is
    // reported as missing; an empty one, one without documentation and a folder in its place all
    // count as unreadable.
    const std::pair<const char*, Damage> damages[] = {
        {"missing", Damage::Missing},       {"damaged", Damage::Garbage},
        {"empty", Damage::Empty},           {"no documentation", Damage::NoDocumentation},
        {"unreadable", Damage::Unreadable}, {"a folder", Damage::Folder}};
    for (const auto& [name, what] : damages)
        for (const char* command : {"Contents", "Index", "History", "About", "F1"})
            QTest::addRow("%s, %s", name, command) << what << QString::fromLatin1(command) << (what == Damage::Missing);
}

void HelpCommandsTest::unavailableHelpSaysSo()
{
    QFETCH(Damage, damage);
    QFETCH(QString, command);
    QFETCH(bool, missing);
    InstalledProgram program(damage);
    // A failed check inside damage() does not stop this function, and the rest would then run
    // against help in the wrong state.
    if (QTest::currentTestFailed())
        return;
    const std::string before = FolderState::read(program.folder.path());
    // Root can open files whatever their permissions say, so without this the "unreadable" rows
    // would find a readable collection when the tests run as root. It stays in force to the end of
    // the test.
    const NoRootOverride user;
    QVERIFY(user.active());
    WindowFixture f;
    f.open();
    showAndActivate(f);

    give(f, command);

    // The viewer's own window says which file it looked for and what is
    // wrong with it; the program shows nothing of its own.
    HelpViewer* v = program.service.viewer();
    QVERIFY(v);
    QVERIFY(v->isVisible());
    QVERIFY(v->isWindow());
    QCOMPARE(v->collection(), missing ? HelpViewer::Collection::Missing : HelpViewer::Collection::Unreadable);
    const QString text = v->browser()->toPlainText();
    QVERIFY2(text.contains(QString::fromStdString(program.collection())), qPrintable(text));
    QVERIFY2(
        text.contains(missing ? QStringLiteral("That file is missing.") : QStringLiteral("That file cannot be read")),
        qPrintable(text));
    QVERIFY(f.errors.empty());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QDialog*>(w) && w->isVisible()));
    // The main window goes on taking input.
    QVERIFY(f.form->isEnabled());
    f.form->Files_All->click();
    QVERIFY(f.form->Files_All->isChecked());
    // The same request again keeps that window.
    give(f, command);
    // The pointers are compared, so closing the viewer and opening an equal one would not pass.
    QCOMPARE(program.service.viewer(), v);
    // Nothing appears where the help was looked for.
    QCOMPARE(QString::fromStdString(FolderState::read(program.folder.path())), QString::fromStdString(before));
}

void HelpCommandsTest::helpInstalledMeanwhileIsShown()
{
    InstalledProgram program(Damage::Missing);
    WindowFixture f;
    f.open();
    showAndActivate(f);
    give(f, "F1");
    QVERIFY(program.service.viewer() && program.service.viewer()->isVisible());
    QCOMPARE(program.service.viewer()->collection(), HelpViewer::Collection::Missing);

    // Goes to the path that was just reported as missing, while the program keeps running. The
    // second F1 has to look at the file again rather than rely on the earlier result.
    InstalledHelp::copy(STAMPWELL_HELP_COLLECTION, program.folder.path());
    give(f, "F1");
    // Fetched anew, because the viewer for the missing file may have been replaced by another
    // object.
    HelpViewer* v = program.service.viewer();
    QVERIFY(v && v->isReady() && v->isVisible());
    QVERIFY2(v->browser()->source().path().endsWith(QLatin1String("/window.html")),
             qPrintable(v->browser()->source().toString()));
    // Only the window that shows the help is left.
    int viewers = 0;
    // Each match adds 1. Hidden top-level widgets are listed as well, so an old viewer that was
    // merely hidden would make the count 2.
    for (QWidget* w : QApplication::topLevelWidgets())
        viewers += dynamic_cast<HelpViewer*>(w) != nullptr;
    QCOMPARE(viewers, 1);
}

void HelpCommandsTest::installedHelpIsOnlyRead_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("readOnly");
    // Also the expected answer of isReady(): with a damaged or empty collection the viewer still
    // opens, but there is nothing to search and no index is built.
    QTest::addColumn<bool>("searchable");
    QTest::addColumn<bool>("cacheIndex");  // whether an index is built in the user's cache
    QTest::newRow("as installed") << Damage::None << false << true << false;
    QTest::newRow("index folder missing") << Damage::IndexFolderMissing << false << true << true;
    QTest::newRow("index older than the documentation") << Damage::IndexOlder << false << true << true;
    QTest::newRow("documentation newer than the collection") << Damage::DocumentationNewer << false << true << true;
    QTest::newRow("collection damaged") << Damage::Garbage << false << false << false;
    QTest::newRow("collection empty") << Damage::Empty << false << false << false;
    QTest::newRow("read-only, as installed") << Damage::None << true << true << false;
    QTest::newRow("read-only, index folder missing") << Damage::IndexFolderMissing << true << true << true;
    QTest::newRow("read-only, documentation newer") << Damage::DocumentationNewer << true << true << true;
}

void HelpCommandsTest::installedHelpIsOnlyRead()
{
    QFETCH(Damage, damage);
    QFETCH(bool, readOnly);
    QFETCH(bool, searchable);
    QFETCH(bool, cacheIndex);
    InstalledProgram program(damage);
    if (QTest::currentTestFailed())
        return;
    const TempFolder& install = program.folder;
    if (readOnly)
        makeReadOnly(install);
    std::optional<NoRootOverride> user;
    if (readOnly) {
        user.emplace();
        QVERIFY(user->active());
    }
    const std::string before = FolderState::read(install.path());
    // Watching starts after damage() and makeReadOnly(), whose own work would be counted
    // otherwise; a permission change, for one, is reported as IN_ATTRIB.
    FileEvents events;
    QVERIFY(events.watch(install.path(), ChangeEvents));
    // An inotify watch covers one folder and not those below it, so the index's folder needs its
    // own. It does not exist in the rows where it was removed.
    if (std::filesystem::exists(install.file(".Stampwell")))
        QVERIFY(events.watch(install.file(".Stampwell"), ChangeEvents));
    WindowFixture f;
    f.open();
    showAndActivate(f);

    give(f, "F1");
    HelpViewer* v = program.service.viewer();
    QVERIFY(v);
    QCOMPARE(v->isReady(), searchable);
    if (searchable) {
        QCOMPARE(v->searchIndex()->source(),
                 cacheIndex ? HelpSearchIndex::Source::Cache : HelpSearchIndex::Source::Installed);
        // The index is brought up to date after the request, by the event
        // loop, never in the installed folder.
        QSignalSpy indexed(v->searchEngine(), &QHelpSearchEngine::indexingFinished);
        // In these rows the search below depends on an index that is still to be built, so it has
        // to be finished first. An installed index can be searched at once.
        if (cacheIndex)
            QVERIFY(indexed.wait(20000));
    }
    give(f, "Index");
    QCOMPARE(program.service.viewer(), v);
    if (searchable) {
        const QStringList pages = searchInViewer(*v, QStringLiteral("CamelCase"));
        QVERIFY2(pages.contains(QStringLiteral("names.html")), qPrintable(pages.join(' ')));
        // A word the help does not contain must find nothing, which shows that the first result
        // came from the query. The messages for a missing box or answer would fail here too.
        QVERIFY(searchInViewer(*v, QStringLiteral("xylophonequark")).isEmpty());
    }
    f.form.reset();  // program end: the viewer is released

    // Read after the window is gone, so that anything written while the viewer closes is included.
    // As QStrings, both states are printed when they differ.
    QCOMPARE(QString::fromStdString(FolderState::read(install.path())), QString::fromStdString(before));
    // Catches what the comparison above cannot: a temporary file made and deleted again leaves the
    // folder as it was, but still reports IN_CREATE and IN_DELETE.
    QCOMPARE(events.count(ChangeEvents), 0);
    // A current installed index is read where it stands: none is built.
    QCOMPARE(holdsASearchIndex(cache_->path()), cacheIndex);
}

void HelpCommandsTest::viewerShowsTopicsInAWindowOfItsOwn()
{
    LinuxPlatform places;
    HelpViewerService viewer(places);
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

    // Contents comes last so that the tab check after the loop sees its effect; "Index" then has
    // to switch from that tab to the search tab.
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
    LinuxPlatform places;
    // Declared before the window, so it is destroyed after it, even when a check fails and the
    // test returns early.
    HelpViewerService viewer(places);
    ApplicationHelp::setService(&viewer);
    ApplicationHelp::setHelpFile(STAMPWELL_HELP_COLLECTION);
    WindowFixture f;
    f.open();
    f.form->About1->trigger();
    QVERIFY(viewer.viewer() && viewer.viewer()->isVisible());
    // Closing the main window ends the program even with the viewer open.
    QVERIFY(!viewer.viewer()->testAttribute(Qt::WA_QuitOnClose));
    f.form.reset();
    // The service itself still exists here, so the viewer can only have gone through the release
    // that the closing window sent.
    QVERIFY(!viewer.viewer());
}

// Supplies main() with a QApplication and runs the private slots. The include after it is needed
// because a Q_OBJECT class defined in a source file has its moc output compiled along with that
// file.
QTEST_MAIN(HelpCommandsTest)
#include "HelpCommandsTest.moc"
