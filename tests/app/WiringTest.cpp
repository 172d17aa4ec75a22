// Every wired event of the main window, driven as the user drives it: mouse
// and key events on the controls, trigger() on menu and pop-up commands, a
// right-button release on the file list. Each row checks one effect on disk
// or on screen, so a row fails when its event is not wired to its handler.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/SpinEdit.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

using Act = std::function<void(WindowFixture&)>;
using Look = std::function<QByteArray(WindowFixture&)>;

// The first two are the times of a.txt and Mixed.Txt, which Edit1 shows as 1/1/10 and 3/5/04. The
// third is what the fields filled by setNewDate stand for when the window counts in UTC.
constexpr long long Jan1st2010 = 1262304000;     // 2010-01-01 00:00:00 UTC
constexpr long long March5th2004 = 1078444800;   // 2004-03-05 00:00:00 UTC
constexpr long long March15th2021 = 1615766400;  // 2021-03-15 00:00:00 UTC

// A folder name that is no UTF-8.
const std::string Cafe = "caf\xe9";

// Copies the bytes with no decoding, so a name such as Cafe, whose last byte is 0xe9, compares
// exactly. A detour through QString would replace that byte.
QByteArray bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The regular files of drive D:'s folder, by their names' bytes.
QByteArray filesOnDisk(WindowFixture& f)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(f.folder.path()))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    // The directory iterator promises no order, so the names are sorted to compare with a fixed
    // text. The order is by byte value, with capitals before small letters: MIXED.TXT comes before
    // a.txt, but mixed.txt after it.
    std::sort(names.begin(), names.end());
    QByteArray out;
    for (const std::string& n : names)
        out += (out.isEmpty() ? "" : "|") + bytes(n);
    return out;
}

// Joins the entries with a bar in the order the path box holds them, unsorted, so a row checks
// both which entries are left and their order.
QByteArray history(WindowFixture& f)
{
    QByteArray out;
    for (const std::string& e : f.form->ComboBox1->history())
        out += (out.isEmpty() ? "" : "|") + bytes(e);
    return out;
}

// Matches the whole text, case included. The callers use the result unchecked, so the folder they
// name has to be in the list.
int folderRow(const DirectoryListBox& dirs, const QString& text)
{
    for (int i = 0; i < dirs.count(); ++i)
        if (dirs.item(i)->text() == text)
            return i;
    return -1;
}

// Right-button release on a row of the file list, as the user opens the
// pop-up menu there.
void rightClick(WindowFixture& f, const std::string& name)
{
    FileListBox& list = *f.form->FileListBox1;
    // The rectangle is in the viewport's coordinates, and an item view takes its mouse events on
    // the viewport, so both events go there and not to the list itself.
    const QPoint at = list.visualRect(list.model()->index(f.row(name), 0)).center();
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, at);
}

// The date and time that the "Go !" run and "Set Date and Time" write.
void setNewDate(TForm1& w)
{
    // Together the four fields give 2021-03-15 00:00:00, the value of March15th2021. Nothing is
    // written to a file until a command runs.
    w.MonthCalendar1->setSelectedDate(QDate(2021, 3, 15));
    w.SE_Hours->setValue(0);
    w.SE_Minutes->setValue(0);
    w.SE_Seconds->setValue(0);
}

}  // namespace

// Lets the test table store these function types in its cells. The macro has to stand at global
// scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Act)
Q_DECLARE_METATYPE(Look)

class WiringTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the two by the _data suffix: it calls this one first to fill the table, then
    // runs wiredEvent once for each row.
    void wiredEvent_data();
    void wiredEvent();
};

void WiringTest::wiredEvent_data()
{
    // Names and types have to match the QFETCH lines in wiredEvent, and each row has to fill the
    // columns in this order. A bare lambda has a type of its own, so the rows wrap theirs in Act
    // or Look.
    QTest::addColumn<Act>("act");
    QTest::addColumn<Look>("look");
    QTest::addColumn<QByteArray>("expected");

    const Look folderList = [](WindowFixture& f) { return bytes(f.form->DirectoryListBox1->currentFolder()); };
    const Look pathBox = [](WindowFixture& f) { return f.form->ComboBox1->currentText().toUtf8(); };
    // The returned function runs long after this call has ended, so it keeps its own copy of the
    // name.
    const auto mtimeOf = [](const std::string& name) {
        return Look([name](WindowFixture& f) { return QByteArray::number(f.folder.mtime(name)); });
    };

    QTest::newRow("Go ! button") << Act([](WindowFixture& f) {
        setNewDate(*f.form);
        // With all files chosen, the run reaches a.txt without a selection in the list.
        f.form->Files_All->setChecked(true);
        QTest::mouseClick(f.form->ChangeFileAttr_go, Qt::LeftButton);
    }) << mtimeOf("a.txt") << QByteArray::number(March15th2021);
    QTest::newRow("OK button") << Act([](WindowFixture& f) {
        // The program's own write of the text raises nothing.
        f.form->ComboBox1->setEditText(QStringLiteral("D:\\Photos"));
        QTest::mouseClick(f.form->BitBtn_OK, Qt::LeftButton);
    }) << folderList << QByteArray("D:\\Photos");
    QTest::newRow("typing in the path box") << Act([](WindowFixture& f) {
        QLineEdit* edit = f.form->ComboBox1->lineEdit();
        // Selects the old text, so that the typed path replaces it instead of joining it. No Enter
        // follows: the folder list has to follow the typing alone.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("D:\\Photos"));
    }) << folderList << QByteArray("D:\\Photos");
    QTest::newRow("pick in the path box") << Act([](WindowFixture& f) {
        QTest::keyClick(f.form->ComboBox1, Qt::Key_Down);  // D:\ .
        QTest::keyClick(f.form->ComboBox1, Qt::Key_Down);  // D:\Photos
    }) << folderList << QByteArray("D:\\Photos");
    QTest::newRow("pick of a folder whose name is no UTF-8") << Act([](WindowFixture& f) {
        // The entries come from the settings file in the order Path0, Path1, Path2, and the first
        // press lands on Path0. The third therefore reaches the folder named by Cafe.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.form->ComboBox1, Qt::Key_Down);
    }) << folderList << bytes("D:\\" + Cafe);
    QTest::newRow("Delete in the open history") << Act([](WindowFixture& f) {
        QLineEdit* edit = f.form->ComboBox1->lineEdit();
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);  // D:\ framed, none highlighted
        // While the list is open its view takes the keys, so they are sent there and no longer to
        // the text field.
        QAbstractItemView* view = f.form->ComboBox1->view();
        QTest::keyClick(view, Qt::Key_Down);  // D:\Photos
        QTest::keyClick(view, Qt::Key_Delete);
        // Closes the list without picking an entry. Of the three entries the first and third
        // remain, in their old order.
        QTest::keyClick(view, Qt::Key_Escape);
    }) << Look(history) << bytes("D:\\|D:\\" + Cafe);
    QTest::newRow("Delete in the open history, in the text field") << Act([](WindowFixture& f) {
        QLineEdit* edit = f.form->ComboBox1->lineEdit();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(f.form->ComboBox1->view(), Qt::Key_Delete);
    }) << pathBox << QByteArray(":\\");
    QTest::newRow("double-click in the folder list") << Act([](WindowFixture& f) {
        DirectoryListBox& dirs = *f.form->DirectoryListBox1;
        const QRect row = dirs.visualItemRect(dirs.item(folderRow(dirs, QStringLiteral("Photos"))));
        QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, row.center());
    }) << pathBox << QByteArray("D:\\Photos");
    QTest::newRow("Enter in the folder list") << Act([](WindowFixture& f) {
        DirectoryListBox& dirs = *f.form->DirectoryListBox1;
        dirs.setFocus();
        // Only makes Photos the current row; the Return key below is what opens it. The result is
        // read from the path box, which has to follow the folder list.
        dirs.setCurrentRow(folderRow(dirs, QStringLiteral("Photos")));
        QTest::keyClick(&dirs, Qt::Key_Return);
    }) << pathBox << QByteArray("D:\\Photos");
    QTest::newRow("drive pick by keyboard") << Act([](WindowFixture& f) {
        f.form->DriveComboBox1->setFocus();
        QTest::keyClick(f.form->DriveComboBox1, Qt::Key_Down);  // d: to e:
    }) << folderList << QByteArray("E:\\");
    QTest::newRow("caret move in the file list") << Act([](WindowFixture& f) {
        // The list ignores case in its order, unlike filesOnDisk, so Mixed.Txt follows a.txt.
        // Edit1 then changes from 1/1/10 to 3/5/04, the date of the file under the caret.
        f.form->FileListBox1->setFocus();
        QTest::keyClick(f.form->FileListBox1, Qt::Key_Down);  // a.txt to Mixed.Txt
    }) << Look([](WindowFixture& f) { return f.form->Edit1->text().toUtf8(); })
                                                 << QByteArray("3/5/04");
    // The pop-up has to be still open when rightClick returns, because its visibility is read only
    // afterwards. The truth value becomes the text 1 or 0.
    QTest::newRow("right-button release on the file list")
        << Act([](WindowFixture& f) { rightClick(f, "a.txt"); })
        << Look([](WindowFixture& f) { return QByteArray::number(f.form->PopupMenu1->isVisible()); })
        << QByteArray("1");
    QTest::newRow("Set Date and Time in the pop-up") << Act([](WindowFixture& f) {
        // The fields are filled before the command is triggered, since it takes the new time from
        // them. Mixed.Txt starts in 2004, so the 2021 time can only come from this run.
        setNewDate(*f.form);
        f.form->FileListBox1->setSelected(f.row("Mixed.Txt"), true);
        rightClick(f, "Mixed.Txt");
        f.form->SetDateandTime1->trigger();
    }) << mtimeOf("Mixed.Txt") << QByteArray::number(March15th2021);
    QTest::newRow("UPPERCASE in the pop-up") << Act([](WindowFixture& f) {
        // Only this file is selected, so a.txt must keep its small letters in the expected
        // listing.
        f.form->FileListBox1->setSelected(f.row("Mixed.Txt"), true);
        rightClick(f, "Mixed.Txt");
        f.form->UPPERCASE1->trigger();
    }) << Look(filesOnDisk) << QByteArray("MIXED.TXT|a.txt");
    QTest::newRow("lowercase in the pop-up") << Act([](WindowFixture& f) {
        f.form->FileListBox1->setSelected(f.row("Mixed.Txt"), true);
        rightClick(f, "Mixed.Txt");
        f.form->lowercase1->trigger();
    }) << Look(filesOnDisk) << QByteArray("a.txt|mixed.txt");
    QTest::newRow("Add check box") << Act([](WindowFixture& f) {
        QTest::mouseClick(f.form->CB_AddDate, Qt::LeftButton);
    }) << Look([](WindowFixture& f) { return QByteArray::number(f.form->SE_DaysToAdd->isEnabled()); })
                                   << QByteArray("1");
    // The fixture still owns the window after it has closed, so its visibility can be read.
    QTest::newRow("Exit in the menu") << Act([](WindowFixture& f) { f.form->Exit1->trigger(); })
                                      << Look([](WindowFixture& f) { return QByteArray::number(f.form->isVisible()); })
                                      << QByteArray("0");
}

void WiringTest::wiredEvent()
{
    QFETCH(Act, act);
    QFETCH(Look, look);
    QFETCH(QByteArray, expected);

    // Each row gets a new fixture with its own folders, so renamed files and changed times do not
    // carry over to the next row.
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.setMtime("a.txt", Jan1st2010);
    f.folder.makeFile("Mixed.Txt");
    f.folder.setMtime("Mixed.Txt", March5th2004);
    f.folder.makeFolder("Photos");
    f.folder.makeFolder(Cafe);
    f.second.makeFile("on-e.txt");
    // Has to be written before open(), as the window takes its history and its starting folder
    // from it. Path2 ends in a raw 0xe9 byte, as Cafe does.
    f.makeSettingsFile("[UsedPaths]\nPath0=D:\\\nPath1=D:\\Photos\nPath2=D:\\" + Cafe + "\n");
    f.open();
    TForm1& w = *f.form;
    w.show();
    // Mouse events need the controls laid out on screen, so the row waits for the window first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // As the window opens: in the first history entry, on the first file.
    QCOMPARE(w.DirectoryListBox1->currentFolder(), std::string("D:\\"));
    // These checks fix the starting point, so that an effect seen later comes from the act and was
    // not there before.
    QCOMPARE(w.FileListBox1->caretIndex(), 0);
    QCOMPARE(w.Edit1->text(), QStringLiteral("1/1/10"));

    act(f);
    // Looks once, right after the act and with no wait, so a wired effect has to be complete when
    // the event returns.
    QCOMPARE(look(f), expected);
    // A message that reached the error handler fails the row even where the expected effect is
    // there.
    QVERIFY(f.errors.empty());
}

// Supplies main() with a QApplication and runs the class. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(WiringTest)
#include "WiringTest.moc"
