#include "app/TForm1.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStyle>

#include "app/DefaultErrorHandler.h"
#include "app/FolderDrops.h"
#include "app/KeyPreview.h"
#include "app/MessageText.h"
#include "app/MonthCalendar.h"
#include "app/NamePass.h"
#include "app/PathHistory.h"
#include "app/RadioGroup.h"
#include "app/SpinEdit.h"
#include "app/StoredPlace.h"
#include "dates/FileStamp.h"
#include "help/ApplicationHelp.h"
#include "help/HomePage.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DisplayText.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/EndRequests.h"
#include "platform/ErrorCodes.h"
#include "platform/OutsideFolders.h"
#include "platform/SystemPath.h"
#include "settings/IniFile.h"
#include "settings/IniInteger.h"
#include "settings/SettingsPath.h"

namespace stampwell {

TForm1* Form1 = nullptr;

namespace {

// Help topics the window asks for by number.
constexpr unsigned long KeyHelpTopic = 200;
constexpr unsigned long HistoryTopic = 9500;
constexpr unsigned long AboutTopic = 9999;

constexpr int ClientWidth = 487;
constexpr int ClientHeight = 494;
constexpr int HistorySlots = 30;

QString qs(const std::string& bytes)
{
    return DisplayText::fromBytes(bytes);
}

std::string bytesOf(const QString& text)
{
    return text.toUtf8().toStdString();
}

QByteArray byteArrayOf(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The designed faces are "MS Sans Serif" and "Arial". Their stand-ins here
// are the narrow cut of the Liberation family, installed with the program:
// the usual width (Arial's) cuts "None", "Selected Files", "UPPERCASE" and
// "Hours" off in their designed boxes, next to this toolkit's wider check
// marks.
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

template <typename W>
W* place(W* widget, int left, int top, int width, int height)
{
    widget->setGeometry(left, top, width, height);
    return widget;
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

TForm1::TForm1(Platform& platform, QWidget* parent) : TForm1(platform, Outside{}, parent) {}

TForm1::TForm1(Platform& platform, Outside outside, QWidget* parent)
    : QMainWindow(parent), platform_(platform), outside_(std::move(outside))
{
    setWindowTitle(QStringLiteral("-"));
    setWindowIconText(QStringLiteral("Stampwell"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(windowFont(11));
    readRegionalSettings();

    buildControls();
    buildMenus();
    wireEvents();
    setTabOrder();
    wireOutside();
    // Client area as designed, below the menu bar; nothing can resize it.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());

    Form1 = this;
    UiGuard::run([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // The program ends with its main window: the help viewer is no longer
    // needed.
    ApplicationHelp::release();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    client->setBackgroundRole(QPalette::Button);
    setCentralWidget(client);

    const QFont listFont = windowFont(13);

    Label1 = place(new QLabel(QStringLiteral("Hours"), client), 340, 188, 41, 18);
    Label1->setFont(arialFont());
    Label2 = place(new QLabel(QStringLiteral("Path:"), client), 5, 4, 25, 13);

    FileListBox1 = place(new FileListBox(platform_, client), 8, 221, 250, 244);
    FileListBox1->setFont(listFont);
    FileListBox1->setContextMenuPolicy(Qt::NoContextMenu);

    DriveComboBox1 = place(new DriveComboBox(platform_, platform_, client), 8, 28, 250, 22);
    DriveComboBox1->setFont(listFont);

    RG_FNameChange = place(new RadioGroup(QStringLiteral(" File Name Selection "),
                                          {QStringLiteral("None"), QStringLiteral("Selected"), QStringLiteral("All")},
                                          client),
                           266, 329, 115, 98);
    RG_FNameChange->setItemIndex(0);

    ChangeFileAttr_go = place(new QPushButton(QStringLiteral("Go !"), client), 403, 437, 64, 31);
    ChangeFileAttr_go->setAutoDefault(false);

    RG_Caps = place(new RadioGroup(QStringLiteral(" File Name Case "),
                                   {QStringLiteral("lowercase"), QStringLiteral("UPPERCASE"), QStringLiteral("CamelCase")},
                                   client),
                    385, 330, 96, 97);

    FiledateBox = place(new QGroupBox(QStringLiteral(" File Date "), client), 264, 288, 217, 41);
    Files_none = place(new QRadioButton(QStringLiteral("None"), FiledateBox), 8, 16, 44, 17);
    Files_All = place(new QRadioButton(QStringLiteral("All Files"), FiledateBox), 64, 15, 58, 17);
    Files_Selected = place(new QRadioButton(QStringLiteral("Selected Files"), FiledateBox), 124, 16, 87, 17);
    Files_none->setChecked(true);

    StatusBar1 = place(new QStatusBar(client), 0, 475, 487, 19);
    StatusBar1->setSizeGripEnabled(false);

    GroupBox2 = place(new QGroupBox(QStringLiteral(" New File Date and Time "), client), 264, 25, 217, 262);
    LabelH = place(new QLabel(QStringLiteral("Hours"), GroupBox2), 10, 172, 41, 18);
    LabelM = place(new QLabel(QStringLiteral("Min"), GroupBox2), 74, 172, 25, 18);
    LabelS = place(new QLabel(QStringLiteral("Sec"), GroupBox2), 135, 172, 28, 18);
    Label3 = place(new QLabel(QStringLiteral("Days"), GroupBox2), 172, 234, 36, 18);
    for (QLabel* l : {LabelH, LabelM, LabelS, Label3})
        l->setFont(arialFont());
    Label3->setEnabled(false);

    MonthCalendar1 = place(new MonthCalendar(GroupBox2), 3, 15, 208, 159);

    SE_Hours = place(new SpinEdit(0, 23, GroupBox2), 12, 191, 43, 28);
    SE_Minutes = place(new SpinEdit(0, 59, GroupBox2), 67, 191, 47, 28);
    SE_Seconds = place(new SpinEdit(0, 59, GroupBox2), 128, 191, 47, 28);
    SE_DaysToAdd = place(new SpinEdit(0, 99999, GroupBox2), 58, 229, 111, 28);
    for (SpinEdit* s : {SE_Hours, SE_Minutes, SE_Seconds, SE_DaysToAdd})
        s->setFont(arialFont());
    SE_DaysToAdd->setEnabled(false);

    CB_AddDate = place(new QCheckBox(QStringLiteral("Add"), GroupBox2), 11, 234, 42, 17);
    CB_AddDate->setToolTip(QStringLiteral("Add Date / Time"));
    CB_AddDate->setToolTipDuration(2500);

    ComboBox1 = place(new QComboBox(client), 32, 1, 415, 21);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMaxVisibleItems(8);
    ComboBox1->setDuplicatesEnabled(true);
    ComboBox1->setCompleter(nullptr);

    BitBtn_OK = place(new QPushButton(QStringLiteral("OK"), client), 451, 2, 25, 20);
    BitBtn_OK->setAutoDefault(false);

    DirectoryListBox1 = place(new DirectoryListBox(platform_, platform_, client), 8, 55, 249, 159);
    DirectoryListBox1->setFont(listFont);
    DirectoryListBox1->setFileList(FileListBox1);

    Edit1 = place(new QLineEdit(QStringLiteral("Edit1"), client), 270, 439, 117, 21);

    // A group box has a window of its own and covers the window's labels
    // that lie inside it.
    for (QGroupBox* box : {static_cast<QGroupBox*>(GroupBox2), FiledateBox,
                           static_cast<QGroupBox*>(RG_FNameChange), static_cast<QGroupBox*>(RG_Caps)}) {
        box->setAutoFillBackground(true);
        box->raise();
    }

    // Screen readers announce these names and desktop test tools find the
    // controls by them; controls with a visible text are named by it.
    const std::pair<QWidget*, const char*> names[] = {
        {FileListBox1, "Files"}, {DriveComboBox1, "Drive"}, {DirectoryListBox1, "Folders"},
        {ComboBox1, "Path"}, {MonthCalendar1, "Calendar"}, {SE_Hours, "Hours"}, {SE_Minutes, "Min"},
        {SE_Seconds, "Sec"}, {SE_DaysToAdd, "Days"}, {Edit1, "File date"}, {StatusBar1, "Status bar"}};
    for (const auto& [w, name] : names)
        w->setAccessibleName(QString::fromLatin1(name));
}

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    Exit1 = bar->addAction(QStringLiteral("Exit"));
    STW1 = bar->addMenu(QStringLiteral("STW"));
    Info1 = STW1->addAction(QStringLiteral("Info"));
    Help1 = bar->addMenu(QStringLiteral("Help"));
    Content1 = Help1->addAction(QStringLiteral("&Contents"));
    Index1 = Help1->addAction(QStringLiteral("&Index"));
    N1 = Help1->addSeparator();
    History1 = Help1->addAction(QStringLiteral("&History"));
    MyHomepage1 = Help1->addAction(QStringLiteral("&My Homepage"));
    N2 = Help1->addSeparator();
    About1 = Help1->addAction(QStringLiteral("&About"));

    PopupMenu1 = new QMenu(this);
    SetDateandTime1 = PopupMenu1->addAction(QStringLiteral("Set Date and Time"));
    UPPERCASE1 = PopupMenu1->addAction(QStringLiteral("UPPERCASE"));
    lowercase1 = PopupMenu1->addAction(QStringLiteral("lowercase"));
}

void TForm1::wireEvents()
{
    connect(Exit1, &QAction::triggered, this, guarded([this] { Exit1Click(); }));

    connect(FileListBox1, &FileListBox::changed, this, carried([this] { FileListBox1Change(); }));
    connect(FileListBox1, &FileListBox::popupRequested, this, [this](const QPoint& at) { PopupMenu1->popup(at); });
    connect(DriveComboBox1, &DriveComboBox::driveChanged, this, carried([this] { DriveComboBox1Change(); }));
    connect(DirectoryListBox1, &DirectoryListBox::folderChanged, this, carried([this] { DirectoryListBox1Change(); }));

    connect(BitBtn_OK, &QPushButton::clicked, this, guarded([this] { BitBtn_OKClick(); }));
    // The user's edits and picks change the path box; the program's own
    // writes of its text raise nothing.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, guarded([this] { pathBoxEdited(); }));
    // A pick shows the entry decoded; its bytes are what the text stands for.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { shownBytes_ = entryBytes(index); });
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    ComboBox1->installEventFilter(this);
    ComboBox1->lineEdit()->installEventFilter(this);
    ComboBox1->view()->installEventFilter(this);

    connect(CB_AddDate, &QCheckBox::toggled, this, guarded([this] { CB_AddDateClick(); }));
    connect(ChangeFileAttr_go, &QPushButton::clicked, this, guarded([this] { ChangeFileAttr_goClick(); }));
    connect(SetDateandTime1, &QAction::triggered, this, guarded([this] { SetDateandTime1Click(); }));
    connect(UPPERCASE1, &QAction::triggered, this, guarded([this] { UPPERCASE1Click(); }));
    connect(lowercase1, &QAction::triggered, this, guarded([this] { lowercase1Click(); }));

    connect(Content1, &QAction::triggered, this, guarded([this] { Content1Click(); }));
    connect(Index1, &QAction::triggered, this, guarded([this] { Index1Click(); }));
    connect(History1, &QAction::triggered, this, guarded([this] { History1Click(); }));
    connect(MyHomepage1, &QAction::triggered, this, guarded([this] { MyHomepage1Click(); }));
    connect(About1, &QAction::triggered, this, guarded([this] { About1Click(); }));
    // Key preview: every key press in the window reaches FormKeyDown before
    // the focused control, which still gets it.
    new KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        UiGuard::run([this, key] { FormKeyDown(key); });
    });
}

void TForm1::wireOutside()
{
    // A signal may come while a box is open, the start's too: the box's
    // own event loop answers it.
    if (const int fd = EndRequests::descriptor(); fd >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            if (EndRequests::take() == 0)
                return;
            // Later signals ask the same: they are not taken.
            notifier->setEnabled(false);
            UiGuard::run([this] { EndSignalReceived(); });
        });
    }
    if (outside_.folders)
        new FolderDrops(this, [this](const std::string& path) { UiGuard::run([&] { OpenOutsideFolder(path); }); });
}

void TForm1::setTabOrder()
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
    order += {Files_none, Files_All,    Files_Selected, MonthCalendar1, SE_Hours, SE_Minutes,       SE_Seconds,
              SE_DaysToAdd, CB_AddDate, ComboBox1,      BitBtn_OK,      DirectoryListBox1, Edit1};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order.at(i), order.at(i + 1));
    DriveComboBox1->setFocus();
}

// ---- the window's own life -------------------------------------------------

void TForm1::FormCreate()
{
    MonthCalendar1->setDateValue(static_cast<TDate>(MonthCalendar::daysOfDate(QDate::currentDate())));
    LoadSettings();
    // The folder named on the command line is where the window opens, in
    // place of the history's first entry. One that cannot be opened is
    // reported, and the start goes on as without it.
    if (outside_.startFolder && outside_.folders) {
        try {
            OpenOutsideFolder(*outside_.startFolder);
            return;
        } catch (const std::exception& e) {
            UiGuard::report(e.what());
        }
    }
    BitBtn_OKClick();
}

void TForm1::FormActivate()
{
    Form1->FileListBox1->updateList();
}

void TForm1::Exit1Click()
{
    close();
}

bool TForm1::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        // Only the first activation re-reads the list: returning from
        // another program keeps the rows and the selection. The first one
        // comes while the window is being shown; the read waits until the
        // show is over, so that an error box does not run its event loop
        // inside it.
        if (!activated_) {
            activated_ = true;
            QMetaObject::invokeMethod(
                this, [this] { UiGuard::run([this] { FormActivate(); }); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::LocaleChange:
        readRegionalSettings();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // The close query: save, report a failed save, and close all the same.
    closing_ = true;
    if (closeOnSignal_) {
        try {
            SaveSettings();
        } catch (const std::exception& error) {
            DefaultErrorHandler::print(error.what());
        }
    } else {
        UiGuard::run([this] { SaveSettings(); });
    }
    e->accept();
}

void TForm1::EndSignalReceived()
{
    endRequested_ = true;
    // A close whose query has run (its error box may be open) has saved:
    // there is no second save.
    if (!closing_) {
        closeOnSignal_ = true;
        close();
    }
    // Every event loop ends, those of open boxes too.
    QCoreApplication::exit(0);
}

void TForm1::OpenOutsideFolder(const std::string& linuxPath)
{
    if (!outside_.folders)
        return;
    FolderPath folder;
    const int code = outside_.folders->folderAt(linuxPath, folder);
    // Named as the program shows folders; by the bytes given when not even
    // its drive can be told.
    const std::string shown = folder.drive ? SystemPath::join(folder.drive, folder.names) : linuxPath;
    try {
        if (code != syserr::Success)
            throw InOutError(code);
        DirectoryListBox1->setFolderPath(folder);
    } catch (const InOutError& e) {
        throw std::runtime_error(MessageText::cannotOpenFolder(shown, e.what()));
    }
    DriveComboBox1->setDrive(folder.drive);
    // Also when the lists showed that folder already.
    DirectoryListBox1Change();
}

void TForm1::readRegionalSettings()
{
    regional_ = RegionalSettings::fromLocale(platform_.localeTimeFormats());
}

// ---- settings file ---------------------------------------------------------

namespace {

const std::string MainForm = "MainForm";
const std::string UsedPaths = "UsedPaths";

std::string slotKey(int slot)
{
    return "Path" + std::to_string(slot);
}

// Binds the settings-file object for one load or one save and releases it
// on every way out, an error included.
class SettingsFileBinding {
public:
    SettingsFileBinding(std::unique_ptr<stampwell::IniFile>& slot, WholeFileStore& files, const std::string& path)
        : slot_(slot)
    {
        slot_ = std::make_unique<stampwell::IniFile>(files, path);
    }
    ~SettingsFileBinding() { slot_.reset(); }
    SettingsFileBinding(const SettingsFileBinding&) = delete;
    SettingsFileBinding& operator=(const SettingsFileBinding&) = delete;

private:
    std::unique_ptr<stampwell::IniFile>& slot_;
};

}  // namespace

void TForm1::LoadSettings()
{
    IniFileName = SettingsPath::of(platform_);
    const SettingsFileBinding binding(IniFile, platform_, IniFileName);

    // A coordinate that is not stored, or not a whole number, stays where
    // the window is; without either the desktop places the window, as it
    // does where the stored place would put the title bar off every screen.
    const std::optional<int> top = IniInteger::parse(IniFile->ReadString(MainForm, "Top", std::string()));
    const std::optional<int> left = IniInteger::parse(IniFile->ReadString(MainForm, "Left", std::string()));
    std::vector<StoredPlace::Area> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        screens.push_back({g.x(), g.y(), g.width(), g.height()});
    }
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    if (const auto place = StoredPlace::placeFor(left, top, {x(), y()}, width(), titleBar, screens))
        move(place->left, place->top);

    std::vector<std::string> history;
    for (int slot = 0; slot < HistorySlots; ++slot) {
        std::string entry = IniFile->ReadString(UsedPaths, slotKey(slot), std::string());
        if (!entry.empty())
            history.push_back(std::move(entry));
    }
    IniFile.reset();

    for (const std::string& entry : history)
        insertHistoryEntry(ComboBox1->count(), entry);
    // The text only: no entry is selected.
    ComboBox1->setCurrentIndex(-1);
    try {
        setPathBoxBytes(history.empty() ? std::string() : history.front());
    } catch (const std::exception&) {
    }
}

void TForm1::SaveSettings()
{
    IniFileName = SettingsPath::of(platform_);
    const SettingsFileBinding binding(IniFile, platform_, IniFileName);

    IniFile->WriteInteger(MainForm, "Top", y());
    IniFile->WriteInteger(MainForm, "Left", x());
    const int entries = std::min(ComboBox1->count(), HistorySlots);
    for (int i = 0; i < entries; ++i)
        IniFile->WriteString(UsedPaths, slotKey(i), entryBytes(i));
    for (int i = entries; i < HistorySlots; ++i)
        IniFile->WriteString(UsedPaths, slotKey(i), std::string());
    // All of it in one replacement: the file holds this close's values or
    // the ones before, never a mix with another copy closing at once.
    IniFile->UpdateFile();
}

// ---- path box and folder navigation ------------------------------------------

void TForm1::BitBtn_OKClick()
{
    try {
        const std::string t = pathBoxBytes();
        // A drive letter and colon, or a share prefix; none for an empty,
        // relative or rooted text, which goes nowhere.
        const std::string drivePart = SystemPath::drivePart(t);
        if (drivePart.empty())
            return;
        DriveComboBox1->setDrive(drivePart[0]);
        DirectoryListBox1->setFolder(t);
        // Reached, whether it changed or not: the box shows the folder as the
        // system spells it. While the user types, the folder's path, a
        // separator and the start of one more name stay as typed: the next
        // key may make them a sub-folder.
        const std::string reached = DirectoryListBox1->currentFolder();
        if (!(typedHead_ && SystemPath::isOneNameBelow(pathBoxBytes(), reached)))
            showInPathBox(reached);
    } catch (const std::exception&) {
        // Typing runs the navigation on every key: a path that does not
        // lead anywhere (yet) is no error.
    }
}

void TForm1::ComboBox1Change()
{
    BitBtn_OKClick();
}

void TForm1::pathBoxEdited()
{
    const QLineEdit* edit = ComboBox1->lineEdit();
    const QScopedValueRollback<std::optional<QString>> typing(typedHead_, edit->text().left(edit->cursorPosition()));
    ComboBox1Change();
}

void TForm1::ComboBox1KeyDown(int key)
{
    if (!ComboBox1->view()->isVisible() || key != Qt::Key_Delete)
        return;
    const int index = highlightedEntry();
    if (index >= 0 && index < ComboBox1->count()) {
        // Removing the current entry, or one above it, writes another
        // entry's text into the box: the box keeps its text, caret and
        // selection, where the key then acts.
        QLineEdit* edit = ComboBox1->lineEdit();
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        int anchor = cursor;  // the selection's other end
        if (edit->hasSelectedText())
            anchor = cursor == edit->selectionStart() ? edit->selectionEnd() : edit->selectionStart();
        const std::optional<std::string> bytes = shownBytes_;
        ComboBox1->removeItem(index);
        if (edit->text() != text) {
            ComboBox1->setEditText(text);
            edit->setSelection(anchor, cursor - anchor);
        }
        shownBytes_ = bytes;
    }
    ComboBox1->hidePopup();
    ComboBox1->showPopup();
}

int TForm1::highlightedEntry() const
{
    // The open list highlights the selected row: the one the keys or the
    // mouse moved to, or the current entry it opened on. Opened on none, it
    // frames its first row as its current index, unselected.
    const QModelIndexList rows = ComboBox1->view()->selectionModel()->selectedIndexes();
    return rows.size() == 1 ? rows.front().row() : -1;
}

void TForm1::DirectoryListBox1Change()
{
    showInPathBox(DirectoryListBox1->currentFolder());
}

void TForm1::DriveComboBox1Change()
{
    DirectoryListBox1->setDrive(DriveComboBox1->drive());
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && !forwardingKey_
        && (watched == ComboBox1 || watched == ComboBox1->lineEdit() || watched == ComboBox1->view())) {
        const auto* keyEvent = static_cast<QKeyEvent*>(e);
        const int key = keyEvent->key();
        bool handled = false;
        UiGuard::run([this, key, &handled] {
            ComboBox1KeyDown(key);
            handled = true;
        });
        // The open list has the keys; Delete then has its ordinary effect in
        // the text field, as in a closed box.
        if (handled && watched == ComboBox1->view() && key == Qt::Key_Delete) {
            const std::unique_ptr<QEvent> copy(e->clone());
            const QScopedValueRollback forwarding(forwardingKey_, true);
            QCoreApplication::sendEvent(ComboBox1->lineEdit(), copy.get());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

std::vector<std::string> TForm1::pathHistory() const
{
    std::vector<std::string> entries;
    for (int i = 0; i < ComboBox1->count(); ++i)
        entries.push_back(entryBytes(i));
    return entries;
}

std::string TForm1::entryBytes(int index) const
{
    const QVariant data = ComboBox1->itemData(index);
    if (data.typeId() == QMetaType::QByteArray)
        return data.toByteArray().toStdString();
    return bytesOf(ComboBox1->itemText(index));
}

void TForm1::insertHistoryEntry(int index, const std::string& bytes)
{
    const bool wasEmpty = ComboBox1->count() == 0;
    ComboBox1->insertItem(index, qs(bytes), byteArrayOf(bytes));
    // The first entry of an empty box becomes the selected one and puts its
    // text into the box.
    if (wasEmpty && ComboBox1->currentIndex() == index)
        shownBytes_ = bytes;
}

std::string TForm1::pathBoxBytes() const
{
    const QString text = ComboBox1->currentText();
    if (shownBytes_ && text == qs(*shownBytes_))
        return *shownBytes_;
    return bytesOf(text);
}

void TForm1::setPathBoxBytes(const std::string& bytes)
{
    const QString text = qs(bytes);
    if (ComboBox1->currentText() != text) {
        ComboBox1->setEditText(text);
        // While the user types: what was typed up to the caret stays before
        // it, and what the program wrote after it is selected, so that the
        // next key replaces it ("c:" shows "C:\home\me", and typing on gives
        // "C:\x").
        if (typedHead_ && text.startsWith(*typedHead_, Qt::CaseInsensitive))
            ComboBox1->lineEdit()->setSelection(static_cast<int>(text.size()),
                                                static_cast<int>(typedHead_->size() - text.size()));
    }
    shownBytes_ = bytes;
}

void TForm1::showInPathBox(const std::string& folder)
{
    if (pathBoxBytes() != folder)
        setPathBoxBytes(folder);
}

// ---- file dates --------------------------------------------------------------

void TForm1::FileListBox1Change()
{
    try {
        const std::string& name = FileListBox1->name(FileListBox1->caretIndex());
        Edit1->setText(qs(GetFileStampText(name)));
    } catch (const std::exception&) {
        // No row, or a file whose date cannot be read: the box keeps its text.
    }
}

std::string TForm1::GetFileStampText(const std::string& fileName)
{
    return FileStamp::text(platform_, platform_, fileName, regional_);
}

void TForm1::CB_AddDateClick()
{
    const bool add = CB_AddDate->isChecked();
    SE_DaysToAdd->setEnabled(add);
    MonthCalendar1->setVisible(!add);
    Label3->setEnabled(add);
}

DatePass::Choice TForm1::readPassDate() const
{
    DatePass::Choice date;
    date.add = CB_AddDate->isChecked();
    if (date.add)
        date.days = SE_DaysToAdd->value();
    else
        date.calendar = MonthCalendar1->dateValue();
    date.hours = SE_Hours->value();
    date.minutes = SE_Minutes->value();
    date.seconds = SE_Seconds->value();
    return date;
}

// ---- help commands and the home page --------------------------------------------

// The viewer's answers are not looked at: a missing help file or a viewer
// that cannot start shows nothing and leaves the window as it was.

void TForm1::Content1Click()
{
    ApplicationHelp::request(HelpRequest::contents());
}

void TForm1::Index1Click()
{
    // Both requests are made, even when the first one fails.
    ApplicationHelp::request(HelpRequest::showFile());
    ApplicationHelp::request(HelpRequest::runMacro(HelpRequest::SearchMacro));
}

void TForm1::History1Click()
{
    ApplicationHelp::request(HelpRequest::showTopic(HistoryTopic));
}

void TForm1::About1Click()
{
    ApplicationHelp::request(HelpRequest::showTopic(AboutTopic));
}

void TForm1::MyHomepage1Click()
{
    ApplicationHelp::openUrl(HomePageUrl);
}

void TForm1::FormKeyDown(int key)
{
    // F1 whatever Shift, Ctrl or Alt; every other key is the control's.
    if (key == Qt::Key_F1)
        ApplicationHelp::request(HelpRequest::showTopic(KeyHelpTopic));
}

// ---- the run -------------------------------------------------------------------

void TForm1::ChangeFileAttr_goClick()
{
    const std::string folder = DirectoryListBox1->currentFolder();
    const bool caseSensitive = platform_.volumeFlags(folder).caseSensitive;
    const PathHistory::Step step = PathHistory::plan(pathHistory(), folder, caseSensitive);
    if (step.insertOnTop)
        insertHistoryEntry(0, folder);
    if (step.removeIndex >= 0 && step.removeIndex < ComboBox1->count())
        ComboBox1->removeItem(step.removeIndex);
    selectHistoryEntry(step.selectIndex);

    if (Files_All->isChecked())
        ApplyDateToAll();
    if (Files_Selected->isChecked())
        ApplyDateToSelected();
    if (RG_FNameChange->itemIndex() == 1)
        RenameSelected();
    if (RG_FNameChange->itemIndex() == 2)
        RenameAll();
    FileListBox1->updateList();
}

void TForm1::selectHistoryEntry(int index)
{
    if (index < 0 || index >= ComboBox1->count())
        return;
    if (ComboBox1->currentIndex() != index) {
        ComboBox1->setCurrentIndex(index);
        setPathBoxBytes(entryBytes(index));
    }
}

RunRows TForm1::runRows(bool selectedOnly) const
{
    // The selection is taken once, as ranges: asking row by row would cost
    // every range for every row.
    const FileListBox* list = FileListBox1;
    return RunRows(RunRows::ranges(list->count(), selectedOnly,
                                   selectedOnly ? list->selectedRanges() : std::vector<RunRows::Range>{}),
                   [list](int row) { return list->nameView(row); });
}

void TForm1::ApplyDateToAll()
{
    datePass(false);
}

void TForm1::ApplyDateToSelected()
{
    datePass(true);
}

void TForm1::datePass(bool selectedOnly)
{
    const DatePass::Outcome outcome =
        DatePass(platform_, platform_, regional_).run(readPassDate(), runRows(selectedOnly));
    if (outcome.shownText)
        Edit1->setText(qs(*outcome.shownText));
    if (!outcome.error.empty())
        throw std::runtime_error(outcome.error);
}

void TForm1::RenameAll()
{
    NamePass::run(platform_, RG_Caps->itemIndex(), runRows(false));
}

void TForm1::RenameSelected()
{
    NamePass::run(platform_, RG_Caps->itemIndex(), runRows(true));
}

void TForm1::SetDateandTime1Click()
{
    RG_FNameChange->setItemIndex(0);
    Files_Selected->setChecked(true);
    ChangeFileAttr_goClick();
    FileListBox1->updateList();
}

void TForm1::UPPERCASE1Click()
{
    Files_none->setChecked(true);
    RG_FNameChange->setItemIndex(1);
    RG_Caps->setItemIndex(1);
    ChangeFileAttr_goClick();
    FileListBox1->updateList();
}

void TForm1::lowercase1Click()
{
    Files_none->setChecked(true);
    RG_FNameChange->setItemIndex(1);
    RG_Caps->setItemIndex(0);
    ChangeFileAttr_goClick();
    FileListBox1->updateList();
}

}  // namespace stampwell
