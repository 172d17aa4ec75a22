#pragma once

#include "app/RunRows.h"
#include "dates/RegionalSettings.h"
#include "dates/TDate.h"
#include "platform/FileDates.h"
#include "platform/LocalTime.h"

#include <optional>
#include <string>

namespace stampwell {

class DatedFiles;
class RunJournal;
class RunProgress;

// The date pass of a run: gives the files of the rows handed to it their new
// last-write time, each file once, whatever rows reach it (hard links, a
// link to a file of the list), all of it in the time zone the pass started
// in. The absolute mode writes one date to every file, and nothing where
// that date lies outside the years 1980..2099; a file that cannot be written
// keeps its date, and the pass goes on. The "Add" mode moves each file's own
// date on, and ends at the first file whose date cannot be read.
class DatePass {
public:
    // The new date as the window's controls give it. Nothing changes them
    // during a run, so they are read once for the whole pass.
    struct Choice {
        bool add = false;    // "Add": each file's own date moved on
        TDate calendar = 0;  // absolute: the calendar's date, its whole days
        int days = 0;        // "Add": the days to add
        int hours = 0;       // absolute: the time of day; "Add": the time to add
        int minutes = 0;
        int seconds = 0;
    };

    // What the window shows when the pass is over, however it ended.
    struct Outcome {
        // The date box's new text: in the "Add" mode the date of the last
        // file read, as the box shows it; nothing when no file was read, and
        // in the absolute mode.
        std::optional<std::string> shownText;
        // The message that ends the run, such as "Invalid argument to date
        // encode" for a file whose date cannot be read; empty when the pass
        // went through.
        std::string error;
    };

    // journal, when given, records each change before it is made and what
    // came of it.
    DatePass(FileDates& files, LocalTime& time, const RegionalSettings& settings, RunJournal* journal = nullptr);

    // progress, when given, is told how many of the rows are treated, as
    // the pass goes.
    Outcome run(const Choice& choice, const RunRows& rows, RunProgress* progress = nullptr);

private:
    void setDates(const Choice& choice, const RunRows& rows, DatedFiles& dated, RunProgress* progress);
    void recordedDates(const FileTime& utc, const RunRows& rows, DatedFiles& dated, RunProgress* progress);
    void addToDates(const Choice& choice, const RunRows& rows, DatedFiles& dated, std::optional<TDate>& shown,
                    std::string& error, RunProgress* progress);

    FileDates& files_;
    LocalTime& time_;
    const RegionalSettings& settings_;
    RunJournal* journal_;
};

}  // namespace stampwell
