// What the window shows and how the keyboard walks it: every caption whole
// in its box, the Tab order, the tooltip's timing. Runs under the program's
// own application object, whose style the window takes.
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolTip>

#include "WindowFixture.h"
#include "app/MonthCalendar.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "app/StampwellApplication.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

namespace {

const QString StandInFamily = QStringLiteral("Liberation Sans Narrow");

// The name a test gives a control: its designer name, and for the buttons
// of a radio group the group's name and the button's index ("RG_Caps 1").
QString nameOf(TForm1& w, QWidget* c)
{
    for (RadioGroup* g : {w.RG_FNameChange, w.RG_Caps})
        for (int i = 0; g->button(i); ++i)
            if (g->button(i) == c)
                return QStringLiteral("%1 %2").arg(g->objectName()).arg(i);
    return c->objectName();
}

// The controls of the window that show a caption, by the names above.
std::vector<std::pair<QString, QWidget*>> captioned(TForm1& w)
{
    std::vector<std::pair<QString, QWidget*>> out;
    for (const char* name :
         {"Label1", "Label2", "LabelH", "LabelM", "LabelS", "Label3", "Files_none", "Files_All", "Files_Selected",
          "CB_AddDate", "ChangeFileAttr_go", "BitBtn_OK", "FiledateBox", "GroupBox2", "RG_FNameChange", "RG_Caps"})
        out.emplace_back(QString::fromLatin1(name), w.findChild<QWidget*>(QString::fromLatin1(name)));
    for (RadioGroup* g : {w.RG_FNameChange, w.RG_Caps})
        for (int i = 0; g->button(i); ++i)
            out.emplace_back(nameOf(w, g->button(i)), g->button(i));
    return out;
}

// The width a caption needs in its control, with the style's check mark or
// frame, and the width the control gives it.
std::pair<int, int> neededAndGiven(QWidget* c)
{
    QStyle* style = c->style();
    const QFontMetrics fm(c->font());
    if (auto* radio = qobject_cast<QRadioButton*>(c)) {
        const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, c)
            + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, c);
        return {indicator + fm.horizontalAdvance(radio->text()), c->width()};
    }
    if (auto* check = qobject_cast<QCheckBox*>(c)) {
        const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c)
            + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c);
        return {indicator + fm.horizontalAdvance(check->text()), c->width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(c)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        return {fm.horizontalAdvance(button->text()), contents.width()};
    }
    if (auto* label = qobject_cast<QLabel*>(c))
        return {fm.horizontalAdvance(label->text()), label->contentsRect().width()};
    if (auto* box = qobject_cast<QGroupBox*>(c)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        return {label.left() + fm.horizontalAdvance(box->title()), box->width()};
    }
    return {0, 0};
}

}  // namespace

class WindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole();
    void tabWalksTheDesignedOrder_data();
    void tabWalksTheDesignedOrder();
    void tooltipTiming();
};

void WindowLookTest::captionsShowWhole()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList faults;
    for (const auto& [name, c] : captioned(w)) {
        QVERIFY2(c, qPrintable(name));
        const auto [needed, given] = neededAndGiven(c);
        QVERIFY2(needed > 0, qPrintable(name));
        if (needed > given)
            faults << QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(given);
        if (auto* label = qobject_cast<QLabel*>(c); label && QFontMetrics(c->font()).height() > label->height() + 1)
            faults << QStringLiteral("%1 is too low for its text").arg(name);
        const QFontInfo info(c->font());
        if (info.family() != StandInFamily)
            faults << QStringLiteral("%1 shows in %2 (is fonts-liberation installed?)").arg(name, info.family());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void WindowLookTest::tabWalksTheDesignedOrder_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QStringList>("stops");
    // Each radio group is one stop, its checked button, or its first one
    // while none is checked. At start "None" is checked in the name selection
    // and in the file date box, no case is checked, and the days to add are
    // disabled.
    QTest::newRow("at start") << false << QStringList{"DriveComboBox1",    "FileListBox1",      "RG_FNameChange 0",
                                                      "ChangeFileAttr_go", "RG_Caps 0",         "Files_none",
                                                      "MonthCalendar1",    "SE_Hours",          "SE_Minutes",
                                                      "SE_Seconds",        "CB_AddDate",        "ComboBox1",
                                                      "BitBtn_OK",         "DirectoryListBox1", "Edit1"};
    QTest::newRow("items picked, Add on")
        << true
        << QStringList{"DriveComboBox1", "FileListBox1", "RG_FNameChange 2", "ChangeFileAttr_go", "RG_Caps 1",
                       "Files_Selected", "SE_Hours",     "SE_Minutes",       "SE_Seconds",        "SE_DaysToAdd",
                       "CB_AddDate",     "ComboBox1",    "BitBtn_OK",        "DirectoryListBox1", "Edit1"};
}

void WindowLookTest::tabWalksTheDesignedOrder()
{
    QFETCH(bool, picked);
    QFETCH(QStringList, stops);
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (picked) {
        QTest::mouseClick(w.RG_FNameChange->button(2), Qt::LeftButton);
        QTest::mouseClick(w.RG_Caps->button(1), Qt::LeftButton);
        QTest::mouseClick(w.Files_Selected, Qt::LeftButton);
        QTest::mouseClick(w.CB_AddDate, Qt::LeftButton);
        QVERIFY(w.SE_DaysToAdd->isEnabled());
        QVERIFY(w.Files_Selected->isChecked());
        w.DriveComboBox1->setFocus();
    }
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.DriveComboBox1));

    // The control that holds the focus: the widget itself, or the control
    // whose inner part (a calendar's grid, a spin edit's line) has it.
    const auto holder = [&]() -> QString {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("(nothing)");
        for (QWidget* c = focused; c && c != &w; c = c->parentWidget()) {
            const QString name = nameOf(w, c);
            // The toolkit names the inner parts of its controls "qt_...".
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                return name;
        }
        return QStringLiteral("(%1 %2)").arg(focused->metaObject()->className(), focused->objectName());
    };

    QStringList forward;
    for (int i = 0; i < stops.size(); ++i) {
        forward << holder();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    forward << holder();
    QCOMPARE(forward, stops + QStringList{stops.first()});

    QStringList backward;
    for (int i = 0; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(holder());
    }
    QCOMPARE(backward, stops);
}

void WindowLookTest::tooltipTiming()
{
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    QCOMPARE(w.CB_AddDate->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, w.CB_AddDate), 500);
    QCOMPARE(w.CB_AddDate->toolTipDuration(), 2500);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseMove(w.CB_AddDate, w.CB_AddDate->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Add Date / Time"));
}

int main(int argc, char** argv)
{
    StampwellApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    WindowLookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowLookTest.moc"
