// The program's identity on the desktop: the class name task bars group by,
// the name of its desktop entry, and its own icon on the main window.
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"
#include "app/PathBox.h"
#include "app/SpinEdit.h"
#include "app/StampwellApplication.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"

using namespace stampwell;
using stampwell::test::WindowFixture;

// QTest runs each private slot as a test, except that a slot ending in _data fills the table for
// its namesake, which then runs once per row. Tests that need a window open their own fixture, so
// typed text or an open list does not carry over to another test.
class ApplicationIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void names();
    void iconSizes_data();
    void iconSizes();
    void windowShowsTheProgramsIcon();
    void controlsAreNamed_data();
    void controlsAreNamed();
    void comboBoxesKeepTheirTextAsTheValue();
};

// Neither value is set in this test, so both come from the application object that main() makes.
// The desktop file name has to equal the identifier given by the build's STAMPWELL_APP_ID macro.
void ApplicationIdentityTest::names()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Stampwell"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(STAMPWELL_APP_ID));
}

void ApplicationIdentityTest::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", s) << s;
}

void ApplicationIdentityTest::iconSizes()
{
    QFETCH(int, size);
    const QIcon icon = QGuiApplication::windowIcon();
    // The size must be listed by the icon itself: QIcon scales a larger picture down on request,
    // so getting a pixmap would not prove that this size is there.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    // Drawn from the program's own image: the calendar sheet's red band.
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    // One pixel of exactly this opaque colour is enough, and both loops stop at it. The bounds
    // come from the image, as its pixel size can differ from the requested one on a scaled screen.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = image.pixel(x, y) == qRgb(0xd3, 0x3a, 0x32);
    QVERIFY(red);
}

void ApplicationIdentityTest::windowShowsTheProgramsIcon()
{
    WindowFixture f;
    f.open();
    // QIcon has no equality operator; equal cache keys show that the window uses the application's
    // icon and not another one that looks alike.
    QCOMPARE(f.form->windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    QCOMPARE(f.form->windowTitle(), QStringLiteral("-"));
}

// The first column is the object name by which the widget is looked up, so renaming a control
// means changing its row here. The role travels as a plain int to match its column's type.
void ApplicationIdentityTest::controlsAreNamed_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("drive picker") << "DriveComboBox1"
                                  << "Drive" << int(QAccessible::ComboBox);
    QTest::newRow("file list") << "FileListBox1"
                               << "Files" << int(QAccessible::List);
    QTest::newRow("folder list") << "DirectoryListBox1"
                                 << "Folders" << int(QAccessible::List);
    QTest::newRow("path box") << "ComboBox1"
                              << "Path" << int(QAccessible::ComboBox);
    QTest::newRow("date box") << "Edit1"
                              << "File date" << int(QAccessible::EditableText);
    QTest::newRow("hours") << "SE_Hours"
                           << "Hours" << int(QAccessible::SpinBox);
    QTest::newRow("days") << "SE_DaysToAdd"
                          << "Days" << int(QAccessible::SpinBox);
    QTest::newRow("Go") << "ChangeFileAttr_go"
                        << "Go !" << int(QAccessible::Button);
    QTest::newRow("OK") << "BitBtn_OK"
                        << "OK" << int(QAccessible::Button);
    QTest::newRow("Add") << "CB_AddDate"
                         << "Add" << int(QAccessible::CheckBox);
}

void ApplicationIdentityTest::controlsAreNamed()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    WindowFixture f;
    f.open();
    TForm1& w = *f.form;
    QWidget* widget = w.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    // Gives null for an object that has no accessible interface, hence the check before it is
    // used.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(a);
    QCOMPARE(int(a->role()), role);
    // Its own accessible name, or else its visible text, as a screen reader
    // reads it through the interface: a combo box too, not by its text.
    QCOMPARE(a->text(QAccessible::Name), name);
    // An empty accessible name is accepted, because a button or check box can take its name from
    // its visible text. One that is set must be the expected name too.
    if (!widget->accessibleName().isEmpty())
        QCOMPARE(widget->accessibleName(), name);
}

// Guards the split between name and value: what a combo box currently shows must be reported as
// its value, while its name stays the fixed label.
void ApplicationIdentityTest::comboBoxesKeepTheirTextAsTheValue()
{
    WindowFixture f;
    f.folder.makeFolder("sub");
    f.open();
    TForm1& w = *f.form;
    w.show();
    // The drop-down list is checked for visibility further down, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The path box as the user types into it; the drive picker as it shows
    // its drive.
    w.ComboBox1->lineEdit()->selectAll();
    // The keys replace the text selected just before; without that selection they would be added
    // to whatever the box already held.
    QTest::keyClicks(w.ComboBox1->lineEdit(), QStringLiteral("D:\\sub"));
    QAccessibleInterface* path = QAccessible::queryAccessibleInterface(w.ComboBox1);
    QCOMPARE(path->text(QAccessible::Name), QStringLiteral("Path"));
    QCOMPARE(path->text(QAccessible::Value), QStringLiteral("D:\\sub"));
    QVERIFY(path->state().editable);
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(w.DriveComboBox1);
    QCOMPARE(drive->text(QAccessible::Name), QStringLiteral("Drive"));
    QCOMPARE(drive->text(QAccessible::Value), w.DriveComboBox1->currentText());
    // Without this, the comparison above would also pass if both texts were empty.
    QVERIFY(!drive->text(QAccessible::Value).isEmpty());
    QVERIFY(drive->state().expandable);
    // Its list is its first child, and its action drops the list down.
    QCOMPARE(drive->childCount(), 1);
    QCOMPARE(drive->child(0)->object(), w.DriveComboBox1->view());
    // In the editable box the list comes first as well, which puts the line edit at index 1.
    QCOMPARE(path->child(1)->object(), w.ComboBox1->lineEdit());
    QVERIFY(drive->actionInterface());
    drive->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Polls while events are processed, since the list need not be visible as soon as the action
    // returns.
    QTRY_VERIFY(w.DriveComboBox1->view()->isVisible());
    QVERIFY(drive->state().expanded);
    // Closes the list before the fixture takes the window down.
    w.DriveComboBox1->hidePopup();
}

// Written out instead of using QTEST_MAIN, which would make a plain QApplication: the names and
// the icon under test need a StampwellApplication. It is made before the test object and outlives
// it, and the result of qExec, zero when all tests pass, becomes the exit code.
int main(int argc, char** argv)
{
    StampwellApplication app(argc, argv);
    ApplicationIdentityTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationIdentityTest.moc"
