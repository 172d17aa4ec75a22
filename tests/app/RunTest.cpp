// The "Go !" run over real files, its history step and the pop-up shortcuts.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <optional>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

#include "navigation/UiGuard.h"

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/FileListBox.h"
#include "support/FileEvents.h"
#include "support/InstalledLocales.h"
#include "support/ScopedTimeZone.h"
#include "support/ScopedVariable.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

Q_DECLARE_METATYPE(stampwell::LocaleTimeFormats)

namespace {

constexpr long long Day = 86400;
constexpr long long March15th2021 = 1615766400;  // 2021-03-15 00:00:00 UTC
constexpr long long Jan1st2010 = 1262304000;     // 2010-01-01 00:00:00 UTC

bool exists(const WindowFixture& f, const std::string& name)
{
    return std::filesystem::exists(f.folder.file(name));
}

void makeDated(WindowFixture& f, std::initializer_list<const char*> names, long long mtime)
{
    for (const char* n : names) {
        f.folder.makeFile(n);
        f.folder.setMtime(n, mtime);
    }
}

long long utcSeconds(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch();
}

// "Add" through the window as the user starts it: the window shown and the
// "Go !" button clicked.
void clickGo(TForm1& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
}

// "Add" two seconds to "All Files" and press "Go !".
void addTwoSecondsToAll(TForm1& w)
{
    w.Files_All->setChecked(true);
    w.CB_AddDate->setChecked(true);
    w.SE_Seconds->setValue(2);
    clickGo(w);
}

QStringList historyOf(const TForm1& w)
{
    QStringList out;
    for (int i = 0; i < w.ComboBox1->count(); ++i)
        out << w.ComboBox1->itemText(i);
    return out;
}

void setAbsoluteDate(TForm1& w, const QDate& date, int h, int m, int s)
{
    w.MonthCalendar1->setSelectedDate(date);
    w.SE_Hours->setValue(h);
    w.SE_Minutes->setValue(m);
    w.SE_Seconds->setValue(s);
}

}  // namespace

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void noneInBothGroups();
    void allFilesAbsoluteDate();
    void selectedWithoutSelection();
    void addModeStopsAtUnreadableFile();
    void datePassThenNamePass();
    void selectedRowsFromClicks();
    void shiftClickBeyondTheView();
    void addModeStartsFromTheFilesOwnDate_data();
    void addModeStartsFromTheFilesOwnDate();
    void addModeStartsFromTheDateNotItsText_data();
    void addModeStartsFromTheDateNotItsText();
    void addModeStaysInTheRepeatedHour_data();
    void addModeStaysInTheRepeatedHour();
    void aRunKeepsTheZoneItStartedIn();
    void relistFollowsTheUsersOrder();
    void eachFileDatedOnceWhateverItsNames_data();
    void eachFileDatedOnceWhateverItsNames();
    void namePassIgnoresRowsChangedByIt();
    void noCaseChosenRenamesNothing();
    void camelCaseHidesNoFile();
    void aFileLeftUnderItsTemporaryNameIsTold();
    void setDateAndTimeShortcut();
    void caseShortcuts_data();
    void caseShortcuts();
    void history_data();
    void history();
};

void RunTest::noneInBothGroups()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.setMtime("a.txt", Jan1st2010 + 7);
    f.open();
    TForm1& w = *f.form;
    w.FileListBox1->setSelected(0, true);
    w.ChangeFileAttr_goClick();
    QCOMPARE(f.folder.mtime("a.txt"), Jan1st2010 + 7);
    QCOMPARE(f.rows(), std::vector<std::string>{"a.txt"});
    QVERIFY(!w.FileListBox1->isSelected(0));
    QCOMPARE(historyOf(w), QStringList{"D:\\"});
    QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("D:\\"));
}

void RunTest::allFilesAbsoluteDate()
{
    WindowFixture f;
    makeDated(f, {"a.txt", "b.txt"}, Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.Files_All->setChecked(true);
    setAbsoluteDate(w, QDate(2021, 3, 15), 10, 15, 7);
    w.ChangeFileAttr_goClick();
    const long long expected = March15th2021 + 10 * 3600 + 15 * 60 + 6;  // the odd second is dropped
    QCOMPARE(f.folder.mtime("a.txt"), expected);
    QCOMPARE(f.folder.mtime("b.txt"), expected);
    // The list was read again and shows the focused file's new date.
    QCOMPARE(w.Edit1->text(), QStringLiteral("3/15/21 10:15:06 am"));
    QVERIFY(f.errors.empty());
}

void RunTest::selectedWithoutSelection()
{
    WindowFixture f;
    f.folder.makeFile("a.txt");
    f.folder.setMtime("a.txt", Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.Files_Selected->setChecked(true);
    w.RG_FNameChange->setItemIndex(1);
    w.RG_Caps->setItemIndex(1);
    setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 0);
    w.ChangeFileAttr_goClick();
    QCOMPARE(f.folder.mtime("a.txt"), Jan1st2010);
    QVERIFY(exists(f, "a.txt"));
}

void RunTest::addModeStopsAtUnreadableFile()
{
    WindowFixture f;
    makeDated(f, {"a.txt", "b.txt", "c.txt"}, Jan1st2010);
    f.platform.unreadable.insert("b.txt");
    f.open();
    TForm1& w = *f.form;
    for (int i = 0; i < 3; ++i)
        w.FileListBox1->setSelected(i, true);
    w.Files_Selected->setChecked(true);
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(1);
    w.CB_AddDate->setChecked(true);
    w.SE_DaysToAdd->setValue(1);

    // As the button does: the error leaves the run and reaches the handler.
    UiGuard::run([&] { w.ChangeFileAttr_goClick(); });
    QCOMPARE(f.errors, std::vector<std::string>{"Invalid argument to date encode"});
    QCOMPARE(f.folder.mtime("a.txt"), Jan1st2010 + Day);
    QCOMPARE(f.folder.mtime("b.txt"), Jan1st2010);
    QCOMPARE(f.folder.mtime("c.txt"), Jan1st2010);
    // No name pass, no update: names, rows and selection stay.
    QVERIFY(exists(f, "a.txt") && exists(f, "b.txt") && exists(f, "c.txt"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(w.FileListBox1->isSelected(i));
    // The date box holds the last text put there: a.txt's old date.
    QCOMPARE(w.Edit1->text(), QStringLiteral("1/1/10"));
}

void RunTest::addModeStartsFromTheFilesOwnDate_data()
{
    // The date box shows each file's date in the user's own form, decoded
    // from the locale's character set; the addition starts from the date
    // itself, never from that text read back.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("before");  // a.txt, 5 March 2001 14:00:00
    QTest::addColumn<QString>("after");   // the same, 2 seconds on
    QTest::newRow("ce_RU") << "ce_RU"
                           << "2001.05.03 14:00:00"
                           << "2001.05.03 14:00:02";
    // glibc 2.41 gave el_GR the 24-hour clock; before, its "μμ" was the
    // non-ASCII text of this row.
    if (test::localeUses24HourTime("el_GR"))
        QTest::newRow("el_GR (ISO-8859-7)") << "el_GR"
                                            << "05/03/2001 14:00:00"
                                            << "05/03/2001 14:00:02";
    else
        QTest::newRow("el_GR (ISO-8859-7)")
            << "el_GR" << QString::fromUtf8("05/03/2001 02:00:00 μμ") << QString::fromUtf8("05/03/2001 02:00:02 μμ");
    QTest::newRow("ar_EG (ISO-8859-6)") << "ar_EG" << QString::fromUtf8("05/03/2001 02:00:00 م")
                                        << QString::fromUtf8("05/03/2001 02:00:02 م");
    QTest::newRow("zh_HK (BIG5-HKSCS)") << "zh_HK" << QString::fromUtf8("2001/03/05 下午 02:00:00")
                                        << QString::fromUtf8("2001/03/05 下午 02:00:02");
    QTest::newRow("de_DE") << "de_DE"
                           << "05.03.2001 14:00:00"
                           << "05.03.2001 14:00:02";
    QTest::newRow("en_US") << "en_US"
                           << "03/05/2001 02:00:00 PM"
                           << "03/05/2001 02:00:02 PM";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "05/03/2001 14:00:00"
                           << "05/03/2001 14:00:02";
    QTest::newRow("ja_JP.UTF-8") << "ja_JP.UTF-8"
                                 << "2001/03/05 14:00:00"
                                 << "2001/03/05 14:00:02";
    QTest::newRow("nb_NO") << "nb_NO"
                           << "05.03.2001 14.00.00"
                           << "05.03.2001 14.00.02";
}

void RunTest::addModeStartsFromTheFilesOwnDate()
{
    QFETCH(QString, locale);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const std::string name = locale.toStdString();
    if (!test::localeInstalled(name))
        QSKIP(qPrintable(locale + " is not installed (Debian package locales-all)"));
    test::ScopedVariable all("LC_ALL", name.c_str());
    WindowFixture f;
    const long long a = utcSeconds(2001, 3, 5, 14, 0, 0);
    const long long b = utcSeconds(2001, 3, 20, 14, 0, 0);
    f.folder.makeFile("a.txt");
    f.folder.setMtime("a.txt", a);
    f.folder.makeFile("b.txt");
    f.folder.setMtime("b.txt", b);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.Edit1->text(), before);
    addTwoSecondsToAll(w);
    QCOMPARE(f.errors, std::vector<std::string>{});
    QCOMPARE(f.folder.mtime("a.txt"), a + 2);
    QCOMPARE(f.folder.mtime("b.txt"), b + 2);
    QCOMPARE(w.Edit1->text(), after);
}

void RunTest::addModeStartsFromTheDateNotItsText_data()
{
    QTest::addColumn<LocaleTimeFormats>("formats");
    QTest::addColumn<long long>("mtime");
    QTest::addColumn<QString>("before");  // the date box, on the file
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("after");
    // A German-style short date writes the year with two digits; the file's
    // own date must still be the start of the addition.
    QTest::newRow("two-digit years") << LocaleTimeFormats{.cLocale = false,
                                                          .dateFormat = "%d.%m.%y",
                                                          .timeFormat = "%H:%M:%S",
                                                          .timeFormatAmPm = "%I:%M:%S %p"}
                                     << 486648000LL  // 1985-06-03 12:00:00 UTC
                                     << "03.06.85 12:00:00" << 2 << 1 << 0 << "05.06.85 13:00:00";
    // Designators of which one begins with the other: the text "2:00:00
    // AMPM" would read back as 2 in the morning.
    QTest::newRow("designators that begin alike")
        << LocaleTimeFormats{.cLocale = false,
                             .dateFormat = "%d.%m.%Y",
                             .timeFormat = "%l:%M:%S %p",
                             .am = "AM",
                             .pm = "AMPM"}
        << utcSeconds(2001, 3, 5, 14, 0, 0) << "05.03.2001 2:00:00 AMPM" << 0 << 0 << 2 << "05.03.2001 2:00:02 AMPM";
}

void RunTest::addModeStartsFromTheDateNotItsText()
{
    QFETCH(LocaleTimeFormats, formats);
    QFETCH(long long, mtime);
    QFETCH(QString, before);
    QFETCH(int, days);
    QFETCH(int, hours);
    QFETCH(int, seconds);
    QFETCH(QString, after);
    WindowFixture f;
    f.platform.locale = formats;
    makeDated(f, {"a.txt"}, mtime);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.Edit1->text(), before);
    w.Files_All->setChecked(true);
    w.CB_AddDate->setChecked(true);
    w.SE_DaysToAdd->setValue(days);
    w.SE_Hours->setValue(hours);
    w.SE_Seconds->setValue(seconds);
    clickGo(w);
    QCOMPARE(f.errors, std::vector<std::string>{});
    QCOMPARE(f.folder.mtime("a.txt"), mtime + days * Day + hours * 3600 + seconds);
    QCOMPARE(w.Edit1->text(), after);
}

void RunTest::addModeStaysInTheRepeatedHour_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<long long>("mtime");
    QTest::addColumn<QString>("shown");
    // The second 02:30 of 2024-10-27 in Berlin, the second 01:30 of
    // 2024-11-03 in New York, and the first occurrences of both.
    QTest::newRow("Berlin, second") << "Europe/Berlin" << 1729992600LL << "10/27/24 2:30:00 am";
    QTest::newRow("Berlin, first") << "Europe/Berlin" << 1729992600LL - 3600 << "10/27/24 2:30:00 am";
    QTest::newRow("New York, second") << "America/New_York" << 1730615400LL << "11/3/24 1:30:00 am";
    QTest::newRow("New York, first") << "America/New_York" << 1730615400LL - 3600 << "11/3/24 1:30:00 am";
}

void RunTest::addModeStaysInTheRepeatedHour()
{
    QFETCH(QString, zone);
    QFETCH(long long, mtime);
    QFETCH(QString, shown);
    test::ScopedTimeZone tz(zone.toStdString().c_str());
    WindowFixture f;
    makeDated(f, {"a.txt"}, mtime);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.Edit1->text(), shown);
    addTwoSecondsToAll(w);
    QCOMPARE(f.errors, std::vector<std::string>{});
    QCOMPARE(f.folder.mtime("a.txt"), mtime + 2);
}

void RunTest::aRunKeepsTheZoneItStartedIn()
{
    // The zone changes while the run is inside a file's step, between
    // reading its local time and writing the new one (as when the user
    // picks another zone during a long run): the run keeps its zone, so
    // every file moves by just the two seconds asked for.
    test::ScopedTimeZone tz("Europe/Berlin");
    WindowFixture f;
    const long long a = utcSeconds(2001, 3, 5, 14, 0, 0);
    makeDated(f, {"a.txt", "b.txt"}, a);
    f.open();
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    std::optional<test::ScopedVariable> tokyo;
    f.platform.afterUtcToLocal = [&tokyo] {
        if (!tokyo)
            tokyo.emplace("TZ", "Asia/Tokyo");
    };
    addTwoSecondsToAll(*f.form);
    QCOMPARE(f.errors, std::vector<std::string>{});
    QCOMPARE(f.folder.mtime("a.txt"), a + 2);
    QCOMPARE(f.folder.mtime("b.txt"), a + 2);
    f.platform.afterUtcToLocal = nullptr;
}

void RunTest::relistFollowsTheUsersOrder()
{
    // The folder stays as it was, but the user's collation changes before a
    // run: the run's closing re-list shows the rows in the new order.
    if (!test::localeInstalled("de_DE.UTF-8"))
        QSKIP("de_DE.UTF-8 is not installed (Debian package locales-all)");
    test::ScopedVariable c("LC_ALL", "C");
    WindowFixture f;
    for (const char* name : {"a.txt", "z.txt", "\xc3\xa4.txt"})
        f.folder.makeFile(name);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "z.txt", "\xc3\xa4.txt"}));
    w.Files_none->setChecked(true);
    w.RG_FNameChange->setItemIndex(0);
    {
        test::ScopedVariable german("LC_ALL", "de_DE.UTF-8");
        clickGo(w);
        QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "\xc3\xa4.txt", "z.txt"}));
    }
    // And back, the folder still unchanged.
    clickGo(w);
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "z.txt", "\xc3\xa4.txt"}));
}

void RunTest::eachFileDatedOnceWhateverItsNames_data()
{
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("selected");
    QTest::newRow("Add, All Files") << true << false;
    QTest::newRow("Add, Selected Files") << true << true;
    QTest::newRow("absolute, All Files") << false << false;
}

void RunTest::eachFileDatedOnceWhateverItsNames()
{
    // x.txt is a hard link to a.txt, y.txt a link to c.txt: each file moves
    // once and is written once. The second names come last, so that no two
    // writes of one file follow each other, which inotify would merge.
    QFETCH(bool, add);
    QFETCH(bool, selected);
    WindowFixture f;
    makeDated(f, {"a.txt", "c.txt", "lone.txt"}, Jan1st2010);
    QCOMPARE(::link(f.folder.file("a.txt").c_str(), f.folder.file("x.txt").c_str()), 0);
    QCOMPARE(::symlink("c.txt", f.folder.file("y.txt").c_str()), 0);
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "c.txt", "lone.txt", "x.txt", "y.txt"}));
    test::FileEvents writes;
    for (const char* name : {"a.txt", "c.txt", "lone.txt"})
        QVERIFY(writes.watch(f.folder.file(name), IN_ATTRIB));

    if (selected) {
        for (int i = 0; i < 5; ++i)
            w.FileListBox1->setSelected(i, true);
        w.Files_Selected->setChecked(true);
    } else {
        w.Files_All->setChecked(true);
    }
    long long expected = Jan1st2010 + 2;
    if (add) {
        w.CB_AddDate->click();
        setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 2);
    } else {
        setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 2);
        expected = March15th2021 + 2;
    }
    w.ChangeFileAttr_go->click();
    QVERIFY(f.errors.empty());
    QCOMPARE(f.folder.mtime("a.txt"), expected);
    QCOMPARE(f.folder.mtime("c.txt"), expected);
    QCOMPARE(f.folder.mtime("lone.txt"), expected);
    QCOMPARE(writes.count(IN_ATTRIB), 3);
}

void RunTest::datePassThenNamePass()
{
    WindowFixture f;
    makeDated(f, {"one.txt", "two.txt", "three.txt"}, Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.FileListBox1->setSelected(f.row("one.txt"), true);
    w.FileListBox1->setSelected(f.row("two.txt"), true);
    w.Files_Selected->setChecked(true);
    w.RG_FNameChange->setItemIndex(1);
    w.RG_Caps->setItemIndex(1);
    setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 0);
    w.ChangeFileAttr_goClick();
    QCOMPARE(f.rows(), (std::vector<std::string>{"ONE.TXT", "three.txt", "TWO.TXT"}));
    QCOMPARE(f.folder.mtime("ONE.TXT"), March15th2021);
    QCOMPARE(f.folder.mtime("TWO.TXT"), March15th2021);
    QCOMPARE(f.folder.mtime("three.txt"), Jan1st2010);
    QVERIFY(f.errors.empty());
}

// A selection made of ranges by Shift and Ctrl clicks, one of them cut in
// two: exactly the selected files are treated, each once.
void RunTest::selectedRowsFromClicks()
{
    WindowFixture f;
    makeDated(f, {"f0.txt", "f1.txt", "f2.txt", "f3.txt", "f4.txt", "f5.txt", "f6.txt", "f7.txt"}, Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    FileListBox& list = *w.FileListBox1;
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    click(1, Qt::NoModifier);
    click(4, Qt::ShiftModifier);    // 1 to 4
    click(3, Qt::ControlModifier);  // 3 out again
    click(6, Qt::ControlModifier);
    click(7, Qt::ControlModifier);
    click(7, Qt::ControlModifier);  // and 7 in and out
    w.Files_Selected->setChecked(true);
    setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 0);
    w.RG_FNameChange->setItemIndex(1);
    w.RG_Caps->setItemIndex(1);
    QTest::mouseClick(w.ChangeFileAttr_go, Qt::LeftButton);
    QVERIFY(f.errors.empty());
    QCOMPARE(
        f.rows(),
        (std::vector<std::string>{"f0.txt", "F1.TXT", "F2.TXT", "f3.txt", "F4.TXT", "f5.txt", "F6.TXT", "f7.txt"}));
    for (const char* name : {"F1.TXT", "F2.TXT", "F4.TXT", "F6.TXT"})
        QCOMPARE(f.folder.mtime(name), March15th2021);
    for (const char* name : {"f0.txt", "f3.txt", "f5.txt", "f7.txt"})
        QCOMPARE(f.folder.mtime(name), Jan1st2010);
}

// The anchor scrolled out of sight: a Shift-click still selects every row
// between it and the click, and only those.
void RunTest::shiftClickBeyondTheView()
{
    WindowFixture f;
    for (int i = 0; i < 300; ++i)
        f.folder.makeFile(std::to_string(1000 + i).insert(0, 1, 'n') + ".txt");
    f.open();
    TForm1& w = *f.form;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    FileListBox& list = *w.FileListBox1;
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        list.scrollTo(list.model()->index(row, 0));
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    click(3, Qt::NoModifier);
    click(297, Qt::ShiftModifier);
    for (int i = 0; i < 300; ++i)
        QCOMPARE(list.isSelected(i), i >= 3 && i <= 297);
    click(150, Qt::ControlModifier);
    click(10, Qt::ShiftModifier);  // from 150 back up to 10, Ctrl's row the anchor
    QVERIFY(list.isSelected(10) && list.isSelected(150) && !list.isSelected(2));
}

void RunTest::namePassIgnoresRowsChangedByIt()
{
    // Renaming works from the rows of the last update; a name already taken
    // is never replaced.
    WindowFixture f;
    f.folder.makeFile("report.txt", "lower");
    f.folder.makeFile("REPORT.TXT", "upper");
    f.folder.makeFile("notes.txt", "notes");
    f.open();
    TForm1& w = *f.form;
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(1);
    w.ChangeFileAttr_goClick();
    QCOMPARE(f.rows(), (std::vector<std::string>{"NOTES.TXT", "REPORT.TXT", "report.txt"}));
    std::ifstream lower(f.folder.file("report.txt")), upper(f.folder.file("REPORT.TXT"));
    std::string a, b;
    lower >> a;
    upper >> b;
    QCOMPARE(a, std::string("lower"));
    QCOMPARE(b, std::string("upper"));
}

void RunTest::noCaseChosenRenamesNothing()
{
    WindowFixture f;
    f.folder.makeFile("Mixed.Txt");
    f.open();
    TForm1& w = *f.form;
    w.RG_FNameChange->setItemIndex(2);
    w.ChangeFileAttr_goClick();
    QCOMPARE(f.rows(), std::vector<std::string>{"Mixed.Txt"});
}

void RunTest::camelCaseHidesNoFile()
{
    // Forms that would begin with "." would take the files out of the list,
    // where no later run reaches them: those files keep their names.
    WindowFixture f;
    for (const char* name : {" .txt", "  .tar.gz", "\t\xFF.x", "a b\\c.TXT"})
        f.folder.makeFile(name);
    f.open();
    TForm1& w = *f.form;
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(2);
    clickGo(w);
    std::vector<std::string> rows = f.rows();
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, (std::vector<std::string>{"  .tar.gz", " .txt", "A B\\c.TXT", "\xFF.x"}));
    QVERIFY(exists(f, " .txt") && exists(f, "  .tar.gz") && !exists(f, ".txt") && !exists(f, ".Tar.gz"));
}

void RunTest::aFileLeftUnderItsTemporaryNameIsTold()
{
    // REPORT.TXT and report.txt are one file, so "lowercase" goes through
    // a temporary name; the second step fails on the other name, and
    // another file takes the old name before the step back. The run goes
    // on, and the default error handler names the file and where it is.
    WindowFixture f;
    f.folder.makeFile("REPORT.TXT", "report");
    QCOMPARE(::link(f.folder.file("REPORT.TXT").c_str(), f.folder.file("report.txt").c_str()), 0);
    f.folder.makeFile("NOTES.TXT");
    f.open();
    TForm1& w = *f.form;
    std::string temporary;
    f.platform.betweenCaseSteps = [&](const std::string& name) {
        if (temporary.empty()) {
            temporary = name;
            f.folder.makeFile("REPORT.TXT", "another");
        }
    };
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(0);
    clickGo(w);
    QVERIFY(!temporary.empty());
    QCOMPARE(f.errors,
             std::vector<std::string>{"Unable to rename REPORT.TXT to report.txt, or back: the file is now named "
                                      + temporary});
    QVERIFY(exists(f, temporary) && exists(f, "notes.txt"));
    QVERIFY(f.row(temporary) >= 0);
}

void RunTest::setDateAndTimeShortcut()
{
    WindowFixture f;
    makeDated(f, {"a.txt", "b.txt"}, Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.RG_FNameChange->setItemIndex(2);
    w.RG_Caps->setItemIndex(1);
    w.FileListBox1->setSelected(1, true);
    QSignalSpy updates(w.FileListBox1, &FileListBox::changed);
    setAbsoluteDate(w, QDate(2021, 3, 15), 0, 0, 0);
    w.SetDateandTime1Click();
    QCOMPARE(updates.count(), 2);  // the run's update and the shortcut's own
    QCOMPARE(w.RG_FNameChange->itemIndex(), 0);
    QVERIFY(w.Files_Selected->isChecked());
    QCOMPARE(w.RG_Caps->itemIndex(), 1);  // left as it was
    QCOMPARE(f.folder.mtime("a.txt"), Jan1st2010);
    QCOMPARE(f.folder.mtime("b.txt"), March15th2021);
    QCOMPARE(f.rows(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

void RunTest::caseShortcuts_data()
{
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("renamed");
    QTest::newRow("UPPERCASE") << true << "MIXED.TXT";
    QTest::newRow("lowercase") << false << "mixed.txt";
}

void RunTest::caseShortcuts()
{
    QFETCH(bool, upper);
    QFETCH(QString, renamed);
    WindowFixture f;
    f.folder.makeFile("Mixed.Txt");
    f.folder.makeFile("Other.Txt");
    f.folder.setMtime("Mixed.Txt", Jan1st2010);
    f.open();
    TForm1& w = *f.form;
    w.Files_All->setChecked(true);
    w.CB_AddDate->setChecked(true);
    w.SE_DaysToAdd->setValue(3);
    w.FileListBox1->setSelected(f.row("Mixed.Txt"), true);
    upper ? w.UPPERCASE1Click() : w.lowercase1Click();
    QVERIFY(w.Files_none->isChecked());
    QCOMPARE(w.RG_FNameChange->itemIndex(), 1);
    QCOMPARE(w.RG_Caps->itemIndex(), upper ? 1 : 0);
    QVERIFY(w.CB_AddDate->isChecked());
    QCOMPARE(w.SE_DaysToAdd->value(), 3);
    QVERIFY(exists(f, renamed.toStdString()));
    QVERIFY(exists(f, "Other.Txt"));
    QCOMPARE(f.folder.mtime(renamed.toStdString()), Jan1st2010);  // no date pass
}

void RunTest::history_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selected");

    auto entries = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("C:\\h%1").arg(i);
        return l;
    };
    QTest::newRow("empty") << QStringList() << QStringList{"D:\\"} << 0;
    QTest::newRow("20 grow to 21") << entries(20) << (QStringList{"D:\\"} + entries(20)) << 0;
    QTest::newRow("21 stay 21") << entries(21) << (QStringList{"D:\\"} + entries(20)) << 0;
    QStringList from25 = QStringList{"D:\\"} + entries(25);
    from25.removeAt(21);
    QTest::newRow("25 keep 25, the 21st goes") << entries(25) << from25 << 0;
    const QStringList found{"C:\\a", "d:\\", "C:\\b"};
    QTest::newRow("found in another case, not moved") << found << found << 1;
}

void RunTest::history()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(int, selected);
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    w.ComboBox1->addItems(before);
    w.ComboBox1->setCurrentIndex(-1);
    w.ComboBox1->setEditText(QStringLiteral("typed"));
    w.ChangeFileAttr_goClick();
    QCOMPARE(historyOf(w), after);
    QCOMPARE(w.ComboBox1->currentIndex(), selected);
    QCOMPARE(w.ComboBox1->currentText(), after.at(selected));  // as stored
}

QTEST_MAIN(RunTest)
#include "RunTest.moc"
