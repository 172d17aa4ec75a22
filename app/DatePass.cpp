#include "app/DatePass.h"

#include "app/DatedFiles.h"
#include "dates/DateText.h"
#include "dates/LocalFileTime.h"
#include "dates/NewDate.h"
#include "platform/ErrorCodes.h"
#include "platform/VolumeHold.h"
#include "platform/ZoneHold.h"
#include "run/RunJournal.h"
#include "run/RunProgress.h"

#include <exception>
#include <functional>

namespace stampwell {

DatePass::DatePass(FileDates& files, LocalTime& time, const RegionalSettings& settings, RunJournal* journal)
    : files_(files), time_(time), settings_(settings), journal_(journal)
{}

namespace {

bool sameTime(const FileTime& a, const FileTime& b)
{
    return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

FileOutcome dateOutcome(int written)
{
    return written == 0 ? FileOutcome{FileOutcome::Kind::DateChanged, 0}
                        : FileOutcome{FileOutcome::Kind::Failed, written};
}

}  // namespace

DatePass::Outcome DatePass::run(const Choice& choice, const RunRows& rows, RunProgress* progress)
{
    Outcome outcome;
    std::optional<TDate> shown;
    if (progress)
        progress->begin(RunProgress::Step::Dates, rows.count());
    try {
        DatedFiles dated;
        const ZoneHold zone(time_);
        const VolumeHold volumes(files_);
        if (choice.add)
            addToDates(choice, rows, dated, shown, outcome.error, progress);
        else
            setDates(choice, rows, dated, progress);
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    if (progress)
        progress->end();
    // The date box is told the last file's date once, when the pass is
    // over: a box (and a screen reader) told every file's date would only
    // cost time.
    if (shown)
        outcome.shownText = DateText::format(*shown, settings_);
    return outcome;
}

void DatePass::setDates(const Choice& choice, const RunRows& rows, DatedFiles& dated, RunProgress* progress)
{
    // One date for every file: packed and turned into UTC once.
    FileTime utc;
    if (!LocalFileTime::utcOf(time_, NewDate::absolute(choice.calendar, choice.hours, choice.minutes, choice.seconds),
                              utc))
        return;  // outside 1980..2099: every file keeps its date
    if (journal_) {
        recordedDates(utc, rows, dated, progress);
        return;
    }
    // Decided on the file about to be written, not on its name. Made once:
    // one reference is held inside the function, no heap block per file.
    const std::function<bool(const FileIdentity&)> notYetDated = [&dated](const FileIdentity& file) {
        return dated.add(file);
    };
    std::size_t done = 0;
    rows.forEachName([&](const std::string& name) {
        try {
            // A file that cannot be written keeps its date, silently.
            static_cast<void>(files_.writeLastWriteIf(name, utc, notYetDated));
        } catch (...) {}
        if (progress)
            progress->setDone(++done);
        return true;
    });
}

void DatePass::recordedDates(const FileTime& utc, const RunRows& rows, DatedFiles& dated, RunProgress* progress)
{
    // As setDates, each change written to the record before it is made.
    RunJournal& journal = *journal_;
    const std::string* name = nullptr;
    RunJournal::Entry entry = RunJournal::NoEntry;
    const LastWriteCheck check = [&](const FileIdentity& file, const FileTime& current) {
        if (!dated.add(file))
            return false;
        // A file that has the date already changes nothing to take back.
        if (!sameTime(current, utc))
            entry = journal.dateBefore(*name, file, current, utc);
        return true;
    };
    std::size_t done = 0;
    rows.forEachName([&](const std::string& row) {
        name = &row;
        entry = RunJournal::NoEntry;
        int written = 0;
        try {
            written = files_.writeLastWriteChecked(row, utc, check);
        } catch (...) {
            written = syserr::GenFailure;
        }
        journal.after(entry, dateOutcome(written));
        if (progress)
            progress->setDone(++done);
        return true;
    });
}

void DatePass::addToDates(const Choice& choice, const RunRows& rows, DatedFiles& dated, std::optional<TDate>& shown,
                          std::string& error, RunProgress* progress)
{
    // Each file is read and written through one look at it. The step's state
    // lies behind one reference, so the function holds it without a heap
    // block, and it is made once for the pass.
    struct Step {
        LocalTime& time;
        const Choice& choice;
        DatedFiles& dated;
        std::optional<TDate>& shown;
        RunJournal* journal;
        const std::string* name = nullptr;
        RunJournal::Entry entry = RunJournal::NoEntry;
        bool read = false;  // the current file's date could be read
    } step{time_, choice, dated, shown, journal_};
    const LastWriteNext next = [&step](const FileTime& current,
                                       const FileIdentity& identity) -> std::optional<FileTime> {
        TDate start = 0;
        std::int64_t offset = 0;
        if (!LocalFileTime::valueOf(step.time, current, start, offset))
            return std::nullopt;
        step.read = true;
        // The box shows the date of the last file read, also when that is
        // another name of a file already moved: its date as it now is. The
        // addition starts from the date itself, not from its text read
        // back: a text need not read back to the same moment (two-digit
        // years, names, unusual field orders, designators the parse does
        // not know).
        step.shown = start;
        // Another name of a file already moved in this pass: moved once only.
        if (!step.dated.add(identity))
            return std::nullopt;
        const Choice& c = step.choice;
        const TDate value = NewDate::added(start, c.days, c.hours, c.minutes, c.seconds);
        FileTime utc;
        try {
            // A new time in a repeated hour stays in the start's own occurrence.
            if (!LocalFileTime::utcOf(step.time, value, utc, offset))
                return std::nullopt;  // outside 1980..2099: the file keeps its date
        } catch (...) {
            return std::nullopt;
        }
        if (step.journal && !sameTime(utc, current))
            step.entry = step.journal->dateBefore(*step.name, identity, current, utc);
        return utc;
    };
    std::size_t done = 0;
    rows.forEachName([&](const std::string& name) {
        step.read = false;
        step.name = &name;
        step.entry = RunJournal::NoEntry;
        // A refused write leaves the file as it was, silently; a date that
        // could not be read shows in step.read.
        const LastWriteMove moved = files_.moveLastWrite(name, next);
        if (step.journal)
            step.journal->after(step.entry, dateOutcome(moved.written));
        if (!step.read) {
            error = DateEncodeError;
            return false;
        }
        if (progress)
            progress->setDone(++done);
        return true;
    });
}

}  // namespace stampwell
