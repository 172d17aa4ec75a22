#include "app/WindowLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QStatusBar>
#include <initializer_list>

#include "app/FieldUndoKeys.h"
#include "app/FolderDrops.h"
#include "app/KeyPreview.h"
#include "app/MonthCalendar.h"
#include "app/PathBox.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "app/TForm1.h"
#include "navigation/ComboBoxAccessible.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/EndRequests.h"

namespace stampwell {

namespace {

constexpr int ClientWidth = 487;
constexpr int ClientHeight = 494;

// The designed faces are "MS Sans Serif" and "Arial". Their stand-ins here
// are the narrow cut of the Liberation family (in fonts-liberation on
// Debian 12, fonts-liberation-sans-narrow from 13 on: brought by
// scripts/install-deps for a build, by the package's dependencies for an
// install): the usual width (Arial's) cuts "None", "Selected Files",
// "UPPERCASE" and "Hours" off in their designed boxes, next to this
// toolkit's wider check marks.
QFont windowFont(int pixelSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
    f.setPixelSize(pixelSize);
    return f;
}

QFont arialFont()
{
    return windowFont(16);
}

// A control under its designer name, at its designed place.
template <typename W>
W* place(W* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A menu item under its designer name.
template <typename T>
T* named(T* item, const char* name)
{
    item->setObjectName(QLatin1String(name));
    return item;
}

// Runs a handler for a toolkit event; an error goes to the default handler.
template <typename Fn>
auto guarded(Fn fn)
{
    return [fn](auto&&...) { UiGuard::run(fn); };
}

// Runs a handler for a navigation widget's notification; an error goes back
// to whatever changed the drive or folder.
template <typename Fn>
auto carried(Fn fn)
{
    return [fn](auto&&...) { SlotError::carry(fn); };
}

}  // namespace

void WindowLayout::buildLayout(QMainWindow& window, Platform& platform)
{
    window.setWindowTitle(QStringLiteral("-"));
    window.setWindowIconText(QStringLiteral("Stampwell"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setFont(windowFont(11));
    buildControls(window, platform);
    buildMenus(window);
    // Client area as designed, below the menu bar; nothing can resize it.
    window.setFixedSize(ClientWidth, ClientHeight + window.menuBar()->sizeHint().height());
}

void WindowLayout::buildControls(QMainWindow& window, Platform& platform)
{
    // The combo boxes are announced by the names below too, not by their
    // text.
    ComboBoxAccessible::install();
    auto* client = new QWidget(&window);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    window.setCentralWidget(client);

    const QFont listFont = windowFont(13);

    Label1 = place(new QLabel(QStringLiteral("Hours"), client), "Label1", 340, 188, 41, 18);
    Label1->setFont(arialFont());
    Label2 = place(new QLabel(QStringLiteral("Path:"), client), "Label2", 5, 4, 25, 13);

    FileListBox1 = place(new FileListBox(platform, client), "FileListBox1", 8, 221, 250, 244);
    FileListBox1->setFont(listFont);
    FileListBox1->setContextMenuPolicy(Qt::NoContextMenu);

    DriveComboBox1 = place(new DriveComboBox(platform, platform, client), "DriveComboBox1", 8, 28, 250, 22);
    DriveComboBox1->setFont(listFont);

    RG_FNameChange =
        place(new RadioGroup(QStringLiteral(" File Name Selection "),
                             {QStringLiteral("None"), QStringLiteral("Selected"), QStringLiteral("All")}, client),
              "RG_FNameChange", 266, 329, 115, 98);
    RG_FNameChange->setItemIndex(0);

    ChangeFileAttr_go = place(new QPushButton(QStringLiteral("Go !"), client), "ChangeFileAttr_go", 403, 437, 64, 31);
    ChangeFileAttr_go->setAutoDefault(false);

    RG_Caps = place(
        new RadioGroup(QStringLiteral(" File Name Case "),
                       {QStringLiteral("lowercase"), QStringLiteral("UPPERCASE"), QStringLiteral("CamelCase")}, client),
        "RG_Caps", 385, 330, 96, 97);

    FiledateBox = place(new QGroupBox(QStringLiteral(" File Date "), client), "FiledateBox", 264, 288, 217, 41);
    Files_none = place(new QRadioButton(QStringLiteral("None"), FiledateBox), "Files_none", 8, 16, 44, 17);
    Files_All = place(new QRadioButton(QStringLiteral("All Files"), FiledateBox), "Files_All", 64, 15, 58, 17);
    Files_Selected =
        place(new QRadioButton(QStringLiteral("Selected Files"), FiledateBox), "Files_Selected", 124, 16, 87, 17);
    Files_none->setChecked(true);

    StatusBar1 = place(new QStatusBar(client), "StatusBar1", 0, 475, 487, 19);
    StatusBar1->setSizeGripEnabled(false);

    GroupBox2 =
        place(new QGroupBox(QStringLiteral(" New File Date and Time "), client), "GroupBox2", 264, 25, 217, 262);
    LabelH = place(new QLabel(QStringLiteral("Hours"), GroupBox2), "LabelH", 10, 172, 41, 18);
    LabelM = place(new QLabel(QStringLiteral("Min"), GroupBox2), "LabelM", 74, 172, 25, 18);
    LabelS = place(new QLabel(QStringLiteral("Sec"), GroupBox2), "LabelS", 135, 172, 28, 18);
    Label3 = place(new QLabel(QStringLiteral("Days"), GroupBox2), "Label3", 172, 234, 36, 18);
    for (QLabel* l : {LabelH, LabelM, LabelS, Label3})
        l->setFont(arialFont());
    Label3->setEnabled(false);

    MonthCalendar1 = place(new MonthCalendar(GroupBox2), "MonthCalendar1", 3, 15, 208, 159);

    SE_Hours = place(new SpinEdit(0, 23, GroupBox2), "SE_Hours", 12, 191, 43, 28);
    SE_Minutes = place(new SpinEdit(0, 59, GroupBox2), "SE_Minutes", 67, 191, 47, 28);
    SE_Seconds = place(new SpinEdit(0, 59, GroupBox2), "SE_Seconds", 128, 191, 47, 28);
    SE_DaysToAdd = place(new SpinEdit(0, 99999, GroupBox2), "SE_DaysToAdd", 58, 229, 111, 28);
    for (SpinEdit* s : {SE_Hours, SE_Minutes, SE_Seconds, SE_DaysToAdd})
        s->setFont(arialFont());
    SE_DaysToAdd->setEnabled(false);

    CB_AddDate = place(new QCheckBox(QStringLiteral("Add"), GroupBox2), "CB_AddDate", 11, 234, 42, 17);
    CB_AddDate->setToolTip(QStringLiteral("Add Date / Time"));
    CB_AddDate->setToolTipDuration(2500);

    ComboBox1 = place(new PathBox(client), "ComboBox1", 32, 1, 415, 21);
    ComboBox1->setMaxVisibleItems(8);

    BitBtn_OK = place(new QPushButton(QStringLiteral("OK"), client), "BitBtn_OK", 451, 2, 25, 20);
    BitBtn_OK->setAutoDefault(false);

    DirectoryListBox1 = place(new DirectoryListBox(platform, platform, client), "DirectoryListBox1", 8, 55, 249, 159);
    DirectoryListBox1->setFont(listFont);
    DirectoryListBox1->setFileList(FileListBox1);

    Edit1 = place(new QLineEdit(QStringLiteral("Edit1"), client), "Edit1", 270, 439, 117, 21);

    // A group box has a window of its own and covers the window's labels
    // that lie inside it.
    for (QGroupBox* box : {static_cast<QGroupBox*>(GroupBox2), FiledateBox, static_cast<QGroupBox*>(RG_FNameChange),
                           static_cast<QGroupBox*>(RG_Caps)}) {
        box->setAutoFillBackground(true);
        box->raise();
    }

    // Screen readers announce these names and desktop test tools find the
    // controls by them; controls with a visible text are named by it.
    const std::pair<QWidget*, const char*> names[] = {
        {FileListBox1, "Files"}, {DriveComboBox1, "Drive"},    {DirectoryListBox1, "Folders"},
        {ComboBox1, "Path"},     {MonthCalendar1, "Calendar"}, {SE_Hours, "Hours"},
        {SE_Minutes, "Min"},     {SE_Seconds, "Sec"},          {SE_DaysToAdd, "Days"},
        {Edit1, "File date"},    {StatusBar1, "Status bar"}};
    for (const auto& [w, name] : names)
        w->setAccessibleName(QString::fromLatin1(name));
}

void WindowLayout::buildMenus(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    Exit1 = named(bar->addAction(QStringLiteral("Exit")), "Exit1");
    STW1 = named(bar->addMenu(QStringLiteral("STW")), "STW1");
    UndoLastRun1 = named(STW1->addAction(QStringLiteral("&Undo Last Run")), "UndoLastRun1");
    UndoLastRun1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    UndoLastRun1->setEnabled(false);
    Info1 = named(STW1->addAction(QStringLiteral("Info")), "Info1");
    Help1 = named(bar->addMenu(QStringLiteral("Help")), "Help1");
    Content1 = named(Help1->addAction(QStringLiteral("&Contents")), "Content1");
    Index1 = named(Help1->addAction(QStringLiteral("&Index")), "Index1");
    N1 = named(Help1->addSeparator(), "N1");
    History1 = named(Help1->addAction(QStringLiteral("&History")), "History1");
    MyHomepage1 = named(Help1->addAction(QStringLiteral("&My Homepage")), "MyHomepage1");
    N2 = named(Help1->addSeparator(), "N2");
    About1 = named(Help1->addAction(QStringLiteral("&About")), "About1");

    PopupMenu1 = named(new QMenu(&window), "PopupMenu1");
    SetDateandTime1 = named(PopupMenu1->addAction(QStringLiteral("Set Date and Time")), "SetDateandTime1");
    UPPERCASE1 = named(PopupMenu1->addAction(QStringLiteral("UPPERCASE")), "UPPERCASE1");
    lowercase1 = named(PopupMenu1->addAction(QStringLiteral("lowercase")), "lowercase1");
}

void WindowLayout::wireEvents(TForm1& form, bool takeDroppedFolders)
{
    TForm1* w = &form;
    QObject::connect(Exit1, &QAction::triggered, w, guarded([w] { w->Exit1Click(); }));

    QObject::connect(FileListBox1, &FileListBox::changed, w, carried([w] { w->FileListBox1Change(); }));
    QObject::connect(FileListBox1, &FileListBox::popupRequested, w,
                     [this](const QPoint& at) { PopupMenu1->popup(at); });
    QObject::connect(DriveComboBox1, &DriveComboBox::driveChanged, w, carried([w] { w->DriveComboBox1Change(); }));
    QObject::connect(DirectoryListBox1, &DirectoryListBox::folderChanged, w,
                     carried([w] { w->DirectoryListBox1Change(); }));

    QObject::connect(BitBtn_OK, &QPushButton::clicked, w, guarded([w] { w->BitBtn_OKClick(); }));
    // The user's edits and picks change the path box; the program's own
    // writes of its text raise nothing.
    QObject::connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, w,
                     guarded([w] { w->ComboBox1->navigateAsTyped([w] { w->ComboBox1Change(); }); }));
    QObject::connect(ComboBox1, &QComboBox::activated, w, guarded([w] { w->ComboBox1Change(); }));
    ComboBox1->setKeyDown([w](int key) { w->ComboBox1KeyDown(key); });

    QObject::connect(CB_AddDate, &QCheckBox::toggled, w, guarded([w] { w->CB_AddDateClick(); }));
    QObject::connect(ChangeFileAttr_go, &QPushButton::clicked, w, guarded([w] { w->ChangeFileAttr_goClick(); }));
    QObject::connect(SetDateandTime1, &QAction::triggered, w, guarded([w] { w->SetDateandTime1Click(); }));
    QObject::connect(UPPERCASE1, &QAction::triggered, w, guarded([w] { w->UPPERCASE1Click(); }));
    QObject::connect(lowercase1, &QAction::triggered, w, guarded([w] { w->lowercase1Click(); }));

    QObject::connect(UndoLastRun1, &QAction::triggered, w, guarded([w] { w->UndoLastRun1Click(); }));
    QObject::connect(STW1, &QMenu::aboutToShow, w, guarded([w] { w->RefreshUndo(); }));
    // Ctrl+Z in a text field is the field's own undo.
    auto* fieldKeys = new FieldUndoKeys(w);
    for (QObject* field :
         std::initializer_list<QObject*>{ComboBox1, Edit1, SE_Hours, SE_Minutes, SE_Seconds, SE_DaysToAdd})
        fieldKeys->keepFor(field);

    QObject::connect(Content1, &QAction::triggered, w, guarded([w] { w->Content1Click(); }));
    QObject::connect(Index1, &QAction::triggered, w, guarded([w] { w->Index1Click(); }));
    QObject::connect(History1, &QAction::triggered, w, guarded([w] { w->History1Click(); }));
    QObject::connect(MyHomepage1, &QAction::triggered, w, guarded([w] { w->MyHomepage1Click(); }));
    QObject::connect(About1, &QAction::triggered, w, guarded([w] { w->About1Click(); }));
    // Key preview: every key press in the window reaches FormKeyDown before
    // the focused control, which still gets it.
    new KeyPreview(w, [w](int key, Qt::KeyboardModifiers) { UiGuard::run([w, key] { w->FormKeyDown(key); }); });

    wireOutside(form, takeDroppedFolders);
}

void WindowLayout::wireOutside(TForm1& form, bool takeDroppedFolders)
{
    TForm1* w = &form;
    // A signal may come while a box is open, the start's too: the box's
    // own event loop answers it.
    if (const int fd = EndRequests::descriptor(); fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, w);
        endSignalNotifier = notifier;
        QObject::connect(notifier, &QSocketNotifier::activated, w, [w, notifier] {
            if (EndRequests::take() == 0)
                return;
            // Later signals ask the same: they are not taken.
            notifier->setEnabled(false);
            UiGuard::run([w] { w->EndSignalReceived(); });
        });
        EndRequests::answerFromNowOn();
    }
    if (takeDroppedFolders)
        new FolderDrops(w, [w](const std::string& path) { UiGuard::run([&] { w->OpenOutsideFolder(path); }); });
}

void WindowLayout::orderTabStops()
{
    // A radio group is one stop (its checked or first button); its box
    // takes no focus. The group boxes only place their children in the order.
    QList<QWidget*> order = {DriveComboBox1, FileListBox1};
    for (RadioGroup* group : {RG_FNameChange, RG_Caps}) {
        for (int i = 0; group->button(i); ++i)
            order.append(group->button(i));
        if (group == RG_FNameChange)
            order.append(ChangeFileAttr_go);
    }
    order += {Files_none,   Files_All,  Files_Selected, MonthCalendar1, SE_Hours,          SE_Minutes, SE_Seconds,
              SE_DaysToAdd, CB_AddDate, ComboBox1,      BitBtn_OK,      DirectoryListBox1, Edit1};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
    DriveComboBox1->setFocus();
}

}  // namespace stampwell
