#pragma once

#include "app/RunRows.h"

#include <string>
#include <vector>

namespace stampwell {

class Renames;
class RunJournal;
class RunProgress;

// The name pass of a run: renames the file of each row handed to it to the
// chosen case form, in place and never over another file. The rows are
// those of the list's last update, so a rename does not change the names
// later rows give. A rename that fails leaves the file as it was, silently,
// and the pass goes on; with no form chosen nothing is renamed.
class NamePass {
public:
    // caseChoice: the item index of the "File Name Case" group. progress,
    // when given, is told how many of the rows are treated, as the pass
    // goes; journal, when given, records each rename before it is made and
    // what came of it. Gives one message for each file that a failed change
    // of case left under its temporary name, which the user never chose:
    // the pass goes on, and the window shows them when the run is over.
    static std::vector<std::string> run(Renames& renames, int caseChoice, const RunRows& rows,
                                        RunProgress* progress = nullptr, RunJournal* journal = nullptr);
};

}  // namespace stampwell
