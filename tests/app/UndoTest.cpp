// "Undo Last Run": the record every run leaves, taken back through the
// window's menu and Ctrl+Z, with the boxes answered as a user answers them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/PathBox.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "navigation/FileListBox.h"
#include "support/ScopedTimeZone.h"
#include "support/VfatVolume.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

// Answers each message box as it is shown, with the next of the answers
// given (No where none is left), by a click on that button, and keeps what
// each box showed.
class BoxAnswers : public QObject {
public:
    // Copied out while the box is showing, because the box may be destroyed by the time a test
    // looks at what it said.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    };

    // The filter sits on the application, so it sees boxes whose pointers the test never gets.
    // Create the object before the action that opens a box: that call does not return until the
    // box is answered.
    explicit BoxAnswers(std::vector<QMessageBox::StandardButton> answers) : answers_(std::move(answers))
    {
        qApp->installEventFilter(this);
    }
    ~BoxAnswers() override { qApp->removeEventFilter(this); }

    std::vector<Seen> seen;

protected:
    // Records the box and queues its answer; the Show event itself is passed on, so the box
    // appears as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            Seen s;
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = box->icon();
            s.buttons = box->standardButtons();
            // A box may have no default button, and standardButton needs a real one to look up.
            s.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            s.escapeButton = box->escapeButton() ? box->standardButton(box->escapeButton()) : QMessageBox::NoButton;
            seen.push_back(s);
            QMessageBox::StandardButton answer = QMessageBox::No;
            if (next_ < answers_.size())
                answer = answers_[next_++];
            // A box that lacks the chosen button gets Ok instead. With the answers used up, a
            // plain report that offers Ok alone is thus closed by Ok and not left waiting for No.
            // An answer taken from the list counts as used even when it is replaced here.
            if (!(s.buttons & answer))
                answer = QMessageBox::Ok;
            // The box can be gone before the timer fires. Naming it as the timer's context drops
            // the call in that case, and the QPointer guards the click.
            QPointer<QMessageBox> shown(box);
            // Clicked once the box runs its own loop.
            QTimer::singleShot(0, box, [shown, answer] {
                if (shown && shown->button(answer))
                    QTest::mouseClick(shown->button(answer), Qt::LeftButton);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<QMessageBox::StandardButton> answers_;
    std::size_t next_ = 0;
};

using State = std::map<std::string, std::pair<long long, long>>;

// Maps each regular file's name to its modification time in seconds and nanoseconds, so that two
// moments can be compared with ==. The map sorts by name, which makes the order of the folder
// irrelevant. lstat does not follow links, so a symbolic link is left out even when it points to a
// regular file.
State stateOf(const std::string& folder)
{
    State out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out[entry.path().filename().string()] = {static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
    }
    return out;
}

// Gives each file a different time, so a date put back on the wrong file shows up in the
// comparison. The second file is 3 days and 17 seconds later than the first. Its nanoseconds are
// 987654321 + 123456789 = 1111111110, which wraps to 111111110 to stay below a full second. The
// odd fractions also reveal an undo that restores whole seconds alone.
void makeFiles(const test::TempFolder& folder, std::initializer_list<const char*> names)
{
    long long s = 1262304000;
    long ns = 987654321;
    for (const char* name : names) {
        folder.makeFile(name, name);
        folder.setMtime(name, s, ns);
        s += 3 * 86400 + 17;
        ns = (ns + 123456789) % 1000000000;
    }
}

// Key presses and focus need an active window, not just a visible one, hence the two waits. A
// QVERIFY that fails in a helper returns from the helper, not from the test that called it.
void show(TForm1& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// The tests read the folder straight after this, so they count on the run being over when the
// click returns.
void clickGo(TForm1& w)
{
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
}

// Ctrl+Z with the focus on the file list of the active window, as a user
// presses it (a box that closed gives the activation back in its own time).
void pressUndo(TForm1& w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus has to be on the list, because a text field keeps Ctrl+Z for its own undo.
    w.FileListBox1->setFocus();
    QTest::keyClick(w.FileListBox1, Qt::Key_Z, Qt::ControlModifier);
}

enum class RunKind { AbsoluteAll, AddSelected, UpperAll, DateAndName };

// Sets the controls for one kind of run without starting it. The form keeps its settings between
// runs, so each kind sets both its date side and its name side: after AbsoluteAll, UpperAll must
// choose Files_none or the dates would change again. For names, item 0 leaves them alone, while
// item 2 with item 1 of RG_Caps makes them uppercase.
void setUpRun(WindowFixture& f, RunKind kind)
{
    TForm1& w = *f.form;
    switch (kind) {
    case RunKind::AbsoluteAll:
        w.Files_All->setChecked(true);
        w.MonthCalendar1->setSelectedDate(QDate(2021, 3, 15));
        w.SE_Hours->setValue(10);
        w.RG_FNameChange->setItemIndex(0);
        break;
    // Two of the files are selected, which is why the question for this kind counts 2 dates and
    // not 3. It needs b.txt and c.txt to be listed already.
    case RunKind::AddSelected:
        w.Files_Selected->setChecked(true);
        w.CB_AddDate->setChecked(true);
        w.SE_DaysToAdd->setValue(2);
        w.SE_Seconds->setValue(5);
        w.FileListBox1->setSelected(f.row("b.txt"), true);
        w.FileListBox1->setSelected(f.row("c.txt"), true);
        w.RG_FNameChange->setItemIndex(0);
        break;
    case RunKind::UpperAll:
        w.Files_none->setChecked(true);
        w.RG_FNameChange->setItemIndex(2);
        w.RG_Caps->setItemIndex(1);
        break;
    case RunKind::DateAndName:
        w.Files_All->setChecked(true);
        w.MonthCalendar1->setSelectedDate(QDate(2022, 7, 1));
        w.RG_FNameChange->setItemIndex(2);
        w.RG_Caps->setItemIndex(1);
        break;
    }
}

}  // namespace

// Each test builds its own WindowFixture and files, so no run's record is shared between tests.
// The methods ending in _data supply the rows for the test of the same name.
class UndoTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test, and around each row of a test with data.
    // The zone is therefore fixed before a window exists and given back even when the test fails.
    void init() { zone_ = std::make_unique<test::ScopedTimeZone>("UTC"); }
    void cleanup() { zone_.reset(); }
    void eachKindOfRunIsUndone_data();
    void eachKindOfRunIsUndone();
    void noKeepsTheRun();
    void undoAfterARestart();
    void twoRunsUndoneInTurn();
    void touchedFileIsLeftAndNamed();
    void takenNameIsLeftAndNothingReplaced();
    void caseOnlyUndoOnFat();
    void ctrlZInATextFieldIsItsOwnUndo_data();
    void ctrlZInATextFieldIsItsOwnUndo();

private:
    std::unique_ptr<test::ScopedTimeZone> zone_;
};

void UndoTest::eachKindOfRunIsUndone_data()
{
    // The kind travels as an int, which spares making RunKind known to Qt's type system; the test
    // casts it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("changed");
    QTest::newRow("absolute date over All") << int(RunKind::AbsoluteAll) << "It changed 3 dates and 0 names.";
    QTest::newRow("Add over Selected") << int(RunKind::AddSelected) << "It changed 2 dates and 0 names.";
    QTest::newRow("UPPERCASE over All") << int(RunKind::UpperAll) << "It changed 0 dates and 3 names.";
    QTest::newRow("a date and a name") << int(RunKind::DateAndName) << "It changed 3 dates and 3 names.";
}

void UndoTest::eachKindOfRunIsUndone()
{
    QFETCH(int, kind);
    QFETCH(QString, changed);
    WindowFixture f;
    // The files are made before the window opens, so that its first listing has them.
    makeFiles(f.folder, {"a.txt", "b.txt", "c.txt"});
    f.open();
    show(*f.form);
    QVERIFY(!f.form->UndoLastRun1->isEnabled());
    const State before = stateOf(f.folder.path());
    setUpRun(f, static_cast<RunKind>(kind));
    clickGo(*f.form);
    QVERIFY(f.errors.empty());
    // Without this, a run that did nothing would pass the comparison after the undo.
    QVERIFY(stateOf(f.folder.path()) != before);
    QVERIFY(f.form->UndoLastRun1->isEnabled());

    // Installed after the run, so the count below covers the boxes of the undo alone.
    BoxAnswers answers({QMessageBox::Yes});
    pressUndo(*f.form);
    // One box means that the undo went through without a report of files left behind.
    QCOMPARE(answers.seen.size(), std::size_t{1});
    const BoxAnswers::Seen& question = answers.seen[0];
    QCOMPARE(question.title, QStringLiteral("Stampwell"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QCOMPARE(question.escapeButton, QMessageBox::No);
    QVERIFY2(question.text.contains(QStringLiteral(" in D:\\?")), qPrintable(question.text));
    QVERIFY2(question.text.endsWith(changed), qPrintable(question.text));
    // Covers names as well as times, since a file still in uppercase would be a different key in
    // the map.
    QCOMPARE(stateOf(f.folder.path()), before);
    QVERIFY(!f.form->UndoLastRun1->isEnabled());
    // The list shows the names as they are again.
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    QVERIFY(f.errors.empty());
}

void UndoTest::noKeepsTheRun()
{
    WindowFixture f;
    makeFiles(f.folder, {"a.txt"});
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::UpperAll);
    clickGo(*f.form);
    const State after = stateOf(f.folder.path());
    {
        // Return takes the default answer, No.
        BoxAnswers answers({});
        // Queued before the box exists, it fires once the box runs its own loop. It has to be set
        // up first because trigger() below does not return until the box is closed.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        f.form->UndoLastRun1->trigger();
        QCOMPARE(answers.seen.size(), std::size_t{1});
    }
    // Compared with the state after the run, not before it: a refused undo leaves the files alone
    // and keeps the record for another try.
    QCOMPARE(stateOf(f.folder.path()), after);
    QVERIFY(f.form->UndoLastRun1->isEnabled());
}

void UndoTest::undoAfterARestart()
{
    WindowFixture f;
    makeFiles(f.folder, {"a.txt", "b.txt"});
    const State before = stateOf(f.folder.path());
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::DateAndName);
    clickGo(*f.form);
    // Closing lets the window end as it does for a user, and the reset destroys it. What the
    // second window knows of the run therefore cannot come from the first form's memory.
    f.form->close();
    f.form.reset();

    f.open();
    show(*f.form);
    QVERIFY(f.form->UndoLastRun1->isEnabled());
    BoxAnswers answers({QMessageBox::Yes});
    f.form->UndoLastRun1->trigger();
    QCOMPARE(answers.seen.size(), std::size_t{1});
    QCOMPARE(stateOf(f.folder.path()), before);
}

void UndoTest::twoRunsUndoneInTurn()
{
    WindowFixture f;
    makeFiles(f.folder, {"a.txt", "b.txt"});
    const State start = stateOf(f.folder.path());
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::AbsoluteAll);
    clickGo(*f.form);
    // The state between the runs is what the first undo must arrive at, since runs are taken back
    // newest first.
    const State middle = stateOf(f.folder.path());
    setUpRun(f, RunKind::UpperAll);
    clickGo(*f.form);

    // One Yes for each undo; a single BoxAnswers serves both, so seen holds the questions in the
    // order they were asked.
    BoxAnswers answers({QMessageBox::Yes, QMessageBox::Yes});
    pressUndo(*f.form);
    QCOMPARE(stateOf(f.folder.path()), middle);
    QVERIFY(f.form->UndoLastRun1->isEnabled());
    pressUndo(*f.form);
    QCOMPARE(answers.seen.size(), std::size_t{2});
    QCOMPARE(stateOf(f.folder.path()), start);
    // The first question is about the second run, which changed the 2 names; the next is about the
    // run before it, which changed the 2 dates.
    QVERIFY(answers.seen[0].text.endsWith(QStringLiteral("0 dates and 2 names.")));
    QVERIFY(answers.seen[1].text.endsWith(QStringLiteral("2 dates and 0 names.")));
    QVERIFY(!f.form->UndoLastRun1->isEnabled());
}

void UndoTest::touchedFileIsLeftAndNamed()
{
    WindowFixture f;
    makeFiles(f.folder, {"a.txt", "b.txt", "c.txt"});
    // Starts as the state before the run, because a.txt and c.txt must return to it; b.txt is
    // replaced further down.
    State expected = stateOf(f.folder.path());
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::AbsoluteAll);
    clickGo(*f.form);
    // Touches the file after the run has dated it, so its time no longer matches what the run
    // left.
    f.folder.setMtime("b.txt", 1700000000, 1);

    // Yes answers the question, Ok closes the report that follows.
    BoxAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
    pressUndo(*f.form);
    QCOMPARE(answers.seen.size(), std::size_t{2});
    const BoxAnswers::Seen& left = answers.seen[1];
    QCOMPARE(left.title, QStringLiteral("Stampwell"));
    QCOMPARE(left.icon, QMessageBox::Warning);
    QCOMPARE(left.text, QStringLiteral("1 file was left as it is:\n\nb.txt: changed since the run"));
    // The outside change has to survive: putting back the old date would undo something the run
    // did not do.
    expected["b.txt"] = {1700000000, 1};
    QCOMPARE(stateOf(f.folder.path()), expected);
}

void UndoTest::takenNameIsLeftAndNothingReplaced()
{
    WindowFixture f;
    makeFiles(f.folder, {"a.txt", "b.txt"});
    const State before = stateOf(f.folder.path());
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::UpperAll);
    clickGo(*f.form);
    {
        // Takes the name that A.TXT would go back to. Both can exist at once only where names
        // differ by case. The block closes the stream, so the text is in the file before the undo
        // starts.
        std::ofstream newcomer(f.folder.file("a.txt"));
        newcomer << "newcomer";
    }

    BoxAnswers answers({QMessageBox::Yes, QMessageBox::Ok});
    pressUndo(*f.form);
    QCOMPARE(answers.seen.size(), std::size_t{2});
    QCOMPARE(answers.seen[1].text, QStringLiteral("1 file was left as it is:\n\nA.TXT: name taken by another file"));
    std::ifstream in(f.folder.file("a.txt"));
    std::string text;
    std::getline(in, text);
    QCOMPARE(text, std::string("newcomer"));
    const State after = stateOf(f.folder.path());
    // A.TXT keeps its uppercase name and still has the time of the old a.txt, while b.txt gets its
    // name back. With the newcomer that makes 3 files.
    QCOMPARE(after.at("A.TXT"), before.at("a.txt"));
    QCOMPARE(after.at("b.txt"), before.at("b.txt"));
    QCOMPARE(after.size(), std::size_t{3});
}

void UndoTest::caseOnlyUndoOnFat()
{
    WindowFixture f;
    {
        // Declared inside its own block, after the fixture, so that the volume goes away before
        // the folder it is mounted in.
        test::VfatVolume fat(f.second.path());
        // Only a tool the machine lacks (mkfs.vfat, fusefat, /dev/fuse) skips.
        if (!fat.mounted() && fat.lacking())
            QSKIP(qPrintable(QStringLiteral("no FUSE FAT volume can be mounted here (%1)")
                                 .arg(QString::fromStdString(fat.problem()))));
        QVERIFY2(fat.mounted(), fat.problem().c_str());
        for (const char* name : {"one.txt", "Two.Txt"}) {
            std::ofstream(fat.root() + "/" + name) << name;
        }
        // The second folder is drive E:, so the path below it becomes what a user types after E:\.
        const std::string relative = std::filesystem::relative(fat.root(), f.second.path()).string();
        f.open();
        show(*f.form);
        f.form->ComboBox1->lineEdit()->setText(QString::fromStdString("E:\\" + relative));
        QTest::mouseClick(f.form->BitBtn_OK, Qt::LeftButton);
        QCOMPARE(f.rows(), (std::vector<std::string>{"one.txt", "Two.Txt"}));
        // On FAT, one.txt and ONE.TXT name the same file, so a file's own other spelling must not
        // count as a name taken by another file, neither in the run nor in the undo.
        setUpRun(f, RunKind::UpperAll);
        clickGo(*f.form);
        QCOMPARE(f.rows(), (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));

        BoxAnswers answers({QMessageBox::Yes});
        pressUndo(*f.form);
        QCOMPARE(answers.seen.size(), std::size_t{1});
        QCOMPARE(f.rows(), (std::vector<std::string>{"one.txt", "Two.Txt"}));
        // Reads the volume itself, as the window's list might show names that are not on the disk.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fat.root()))
            names.push_back(entry.path().filename().string());
        // This sorts by byte, and uppercase T comes before lowercase o, so the order differs from
        // the window's list above.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"Two.Txt", "one.txt"}));
        // Mounting again makes the names come from the volume and not from what the earlier mount
        // remembered.
        QVERIFY(fat.remount());
        names.clear();
        for (const auto& entry : std::filesystem::directory_iterator(fat.root()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"Two.Txt", "one.txt"}));
        // A mount that is some process's current folder is busy and cannot be unmounted normally,
        // so the window goes and the process steps out before the block ends.
        f.form.reset();
        QVERIFY(::chdir("/") == 0);
    }
}

void UndoTest::ctrlZInATextFieldIsItsOwnUndo_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("path box") << "path";
    QTest::newRow("date box") << "date";
    QTest::newRow("spin edit") << "hours";
}

void UndoTest::ctrlZInATextFieldIsItsOwnUndo()
{
    QFETCH(QString, field);
    WindowFixture f;
    makeFiles(f.folder, {"a.txt"});
    f.open();
    show(*f.form);
    setUpRun(f, RunKind::UpperAll);
    clickGo(*f.form);
    QVERIFY(f.form->UndoLastRun1->isEnabled());

    // Yes is ready so that an undo started by mistake would really happen, and both the count of
    // boxes and A.TXT would show it.
    BoxAnswers answers({QMessageBox::Yes});
    QWidget* target = field == QStringLiteral("path") ? static_cast<QWidget*>(f.form->ComboBox1->lineEdit())
        : field == QStringLiteral("date")             ? static_cast<QWidget*>(f.form->Edit1)
                                                      : static_cast<QWidget*>(f.form->SE_Hours);
    // Null when the field is not a QLineEdit; the comparisons of text are then skipped, and the
    // checks on the run still hold.
    auto* edit = qobject_cast<QLineEdit*>(target);
    target->setFocus();
    // Moves the caret to the end and drops any selection, so the digit is appended and does not
    // replace the text.
    QTest::keyClick(target, Qt::Key_End);
    const QString shown = edit ? edit->text() : QString();
    QTest::keyClicks(target, QStringLiteral("1"));
    if (edit)
        QCOMPARE(edit->text(), shown + QStringLiteral("1"));
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    if (edit)
        QCOMPARE(edit->text(), shown);
    QVERIFY(answers.seen.empty());
    // The run is still there, for the menu.
    QVERIFY(f.form->UndoLastRun1->isEnabled());
    // The uppercase name is still on disk, so the key did not reach the run's undo.
    QVERIFY(std::filesystem::exists(f.folder.file("A.TXT")));
}

// Creates the application object that BoxAnswers reaches through qApp, then runs the test slots in
// the order they are declared.
QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
