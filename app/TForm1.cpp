#include "app/TForm1.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimeZone>
#include <exception>
#include <stdexcept>

#include "app/DefaultErrorHandler.h"
#include "app/MessageText.h"
#include "app/MonthCalendar.h"
#include "app/NamePass.h"
#include "app/PathBox.h"
#include "app/RadioGroup.h"
#include "app/RunSession.h"
#include "app/SpinEdit.h"
#include "dates/FileStamp.h"
#include "help/ApplicationHelp.h"
#include "help/HomePage.h"
#include "navigation/DirectoryListBox.h"
#include "navigation/DisplayText.h"
#include "navigation/DriveComboBox.h"
#include "navigation/FileListBox.h"
#include "navigation/QueuedCalls.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"
#include "platform/OutsideFolders.h"
#include "platform/SystemPath.h"
#include "run/RunJournal.h"
#include "run/RunRepair.h"
#include "run/RunUndo.h"

namespace stampwell {

TForm1* Form1 = nullptr;

namespace {

// Help topics the window asks for by number.
constexpr unsigned long KeyHelpTopic = 200;
constexpr unsigned long HistoryTopic = 9500;
constexpr unsigned long AboutTopic = 9999;

}  // namespace

TForm1::TForm1(Platform& platform, QWidget* parent) : TForm1(platform, Outside{}, parent) {}

TForm1::TForm1(Platform& platform, Outside outside, QWidget* parent)
    : QMainWindow(parent), platform_(platform), outside_(std::move(outside)), settings_(platform, platform)
{
    // Read once: Linux tells a running program of no change to the user's
    // regional settings. The time zone is looked at again on each use.
    readRegionalSettings();
    buildLayout(*this, platform_);
    wireEvents(*this, outside_.folders != nullptr);
    orderTabStops();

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

// ---- the window's own life -------------------------------------------------

void TForm1::FormCreate()
{
    RepairRuns();
    RefreshUndo();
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
    FileListBox1->updateList();
}

void TForm1::Exit1Click()
{
    close();
}

bool TForm1::event(QEvent* e)
{
    // Only the first activation re-reads the list: returning from another
    // program keeps the rows and the selection. The first one comes while
    // the window is being shown; the read waits until the show is over, so
    // that an error box does not run its event loop inside it.
    // Another copy of the program may have run or undone runs meanwhile
    // (looked at once this window's own run is over).
    if (e->type() == QEvent::WindowActivate && !session_)
        RefreshUndo();
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        QueuedCalls::post(this, [this] { UiGuard::run([this] { FormActivate(); }); });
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
        // No name holds a NUL (a dropped address may encode one): said so,
        // rather than the code the system gives any invalid name.
        const bool nul = e.code() == syserr::InvalidName && linuxPath.find('\0') != std::string::npos;
        throw std::runtime_error(MessageText::cannotOpenFolder(shown, nul ? MessageText::nulInName() : e.what()));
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

void TForm1::LoadSettings()
{
    const std::vector<std::string> history = settings_.load(*this);
    ComboBox1->setHistory(history);
    try {
        ComboBox1->setBytes(history.empty() ? std::string() : history.front());
    } catch (const std::exception&) {}
}

void TForm1::SaveSettings()
{
    settings_.save(*this, ComboBox1->history());
}

// ---- path box and folder navigation ------------------------------------------

void TForm1::BitBtn_OKClick()
{
    try {
        const std::string t = ComboBox1->bytes();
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
        if (!(ComboBox1->typing() && SystemPath::isOneNameBelow(ComboBox1->bytes(), reached)))
            ComboBox1->showFolder(reached);
    } catch (const std::exception&) {
        // Typing runs the navigation on every key: a path that does not
        // lead anywhere (yet) is no error.
    }
}

void TForm1::ComboBox1Change()
{
    BitBtn_OKClick();
}

void TForm1::ComboBox1KeyDown(int key)
{
    if (!ComboBox1->view()->isVisible() || key != Qt::Key_Delete)
        return;
    ComboBox1->removeHighlightedEntry();
}

void TForm1::DirectoryListBox1Change()
{
    ComboBox1->showFolder(DirectoryListBox1->currentFolder());
}

void TForm1::DriveComboBox1Change()
{
    DirectoryListBox1->setDrive(DriveComboBox1->drive());
}

// ---- file dates --------------------------------------------------------------

void TForm1::FileListBox1Change()
{
    try {
        const std::string& name = FileListBox1->name(FileListBox1->caretIndex());
        Edit1->setText(DisplayText::fromBytes(GetFileStampText(name)));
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
    // The window takes no input during a run: nothing starts a second one.
    if (session_)
        return;
    strays_.clear();
    std::exception_ptr error;
    {
        RunSession session(*this, *StatusBar1, endSignalNotifier);
        session_ = &session;
        try {
            runSteps();
        } catch (...) {
            error = std::current_exception();
        }
        session_ = nullptr;
    }
    // The boxes wait for the run's end: the window takes input again.
    std::vector<std::string> strays;
    strays.swap(strays_);
    for (const std::string& message : strays)
        UiGuard::report(message);
    if (error)
        std::rethrow_exception(error);
}

void TForm1::runSteps()
{
    const std::string folder = DirectoryListBox1->currentFolder();
    ComboBox1->recordFolder(folder, platform_.volumeFlags(folder).caseSensitive);

    // What the passes need of the controls is read before the first one:
    // the user's input is kept out while they work, but a screen reader's
    // actions are not input events.
    const bool datesAll = Files_All->isChecked();
    const bool datesSelected = Files_Selected->isChecked();
    const int names = RG_FNameChange->itemIndex();
    const DatePass::Choice date = readPassDate();
    const int caseChoice = RG_Caps->itemIndex();
    const RunRows dateRows = runRows(!datesAll);
    const RunRows nameRows = runRows(names == 1);

    {
        // Every change of the run is recorded, for Undo Last Run; the record
        // is closed however the passes end.
        RunJournal journal(platform_, FileListBox1->folderPath());
        journal_ = &journal;
        struct Release {
            RunJournal*& journal;
            ~Release() { journal = nullptr; }
        } release{journal_};
        try {
            if (datesAll)
                datePass(date, dateRows);
            if (datesSelected)
                datePass(date, dateRows);
            if (names == 1)
                namePass(caseChoice, nameRows);
            if (names == 2)
                namePass(caseChoice, nameRows);
        } catch (...) {
            journal.end();
            RefreshUndo();
            throw;
        }
        journal.end();
    }
    RefreshUndo();
    FileListBox1->updateList();
}

void TForm1::performPass(const std::function<void(RunProgress*)>& pass)
{
    if (session_)
        session_->perform([&pass](RunProgress& progress) { pass(&progress); });
    else
        pass(nullptr);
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
    datePass(readPassDate(), runRows(false));
}

void TForm1::ApplyDateToSelected()
{
    datePass(readPassDate(), runRows(true));
}

void TForm1::datePass(const DatePass::Choice& choice, const RunRows& rows)
{
    DatePass::Outcome outcome;
    performPass([&](RunProgress* progress) {
        outcome = DatePass(platform_, platform_, regional_, journal_).run(choice, rows, progress);
    });
    if (outcome.shownText)
        Edit1->setText(DisplayText::fromBytes(*outcome.shownText));
    if (!outcome.error.empty())
        throw std::runtime_error(outcome.error);
}

void TForm1::RenameAll()
{
    namePass(RG_Caps->itemIndex(), runRows(false));
}

void TForm1::RenameSelected()
{
    namePass(RG_Caps->itemIndex(), runRows(true));
}

void TForm1::namePass(int caseChoice, const RunRows& rows)
{
    std::vector<std::string> strays;
    performPass(
        [&](RunProgress* progress) { strays = NamePass::run(platform_, caseChoice, rows, progress, journal_); });
    strays_.insert(strays_.end(), strays.begin(), strays.end());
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

// ---- the record of runs ----------------------------------------------------------

namespace {

// A folder as the program shows folders.
QString shownFolder(const FolderPath& folder)
{
    return DisplayText::fromBytes(SystemPath::join(folder.drive, folder.names));
}

QString shownText(const std::string& text)
{
    return DisplayText::fromBytes(text);
}

}  // namespace

void TForm1::RefreshUndo()
{
    UndoLastRun1->setEnabled(RunUndo(platform_, platform_, platform_, platform_).available());
}

void TForm1::UndoLastRun1Click()
{
    RunUndo undo(platform_, platform_, platform_, platform_);
    const std::optional<RunUndo::Summary> run = undo.last();
    if (!run) {
        RefreshUndo();
        return;
    }
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(run->start.seconds * 1000 + run->start.nanoseconds / 1000000,
                                                           QTimeZone::systemTimeZone());
    const QString when = QLocale().toString(start, QLocale::ShortFormat);
    const std::string question =
        MessageText::undoQuestion(when.toStdString(), shownFolder(run->folder).toStdString(), run->dates, run->names);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stampwell"), QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;

    const RunUndo::Report report = undo.undo(run->record);
    RefreshUndo();
    if (report.error != syserr::Success) {
        const std::string text =
            MessageText::undoFolderUnreachable(shownFolder(run->folder).toStdString(), InOutError(report.error).what());
        QMessageBox::warning(this, QStringLiteral("Stampwell"), QString::fromStdString(text));
        return;
    }
    if (report.folder == FileListBox1->folderPath())
        FileListBox1->updateList();
    if (!report.left.empty()) {
        std::vector<std::pair<std::string, std::string>> left;
        for (const RunUndo::Left& file : report.left)
            left.emplace_back(shownText(file.name).toStdString(), RunUndo::reasonText(file.reason));
        QMessageBox::warning(this, QStringLiteral("Stampwell"), QString::fromStdString(MessageText::undoLeft(left)));
    }
}

void TForm1::RepairRuns()
{
    const RunRepair::Report report = RunRepair::repair(platform_, platform_, platform_);
    if (report.stuck.empty())
        return;
    std::vector<std::string> paths;
    for (const RunRepair::Stuck& file : report.stuck) {
        FolderPath path = file.folder;
        path.names.push_back(file.name);
        paths.push_back(shownFolder(path).toStdString());
    }
    QMessageBox::warning(this, QStringLiteral("Stampwell"), QString::fromStdString(MessageText::repairStuck(paths)));
}

}  // namespace stampwell
