/*
 * Goes once through the run's rows, tries a case rename on each name, and collects a message for
 * each file left under a temporary name.
 */
#include "app/NamePass.h"

#include "app/MessageText.h"
#include "names/CaseRename.h"
#include "run/RunProgress.h"

#include <cstddef>

namespace stampwell {

std::vector<std::string> NamePass::run(Renames& renames, int caseChoice, const RunRows& rows, RunProgress* progress,
                                       RunJournal* journal)
{
    std::vector<std::string> strays;
    if (caseChoice == CaseRename::NoChoice)
        return strays;
    if (progress)
        progress->begin(RunProgress::Step::Names, rows.count());
    std::size_t done = 0;
    std::string leftAt;
    rows.forEachName([&](const std::string& name) {
        // Whether the name changed is not looked at: the list read again
        // after the run shows it.
        static_cast<void>(CaseRename::renameByCase(renames, caseChoice, name, journal, &leftAt));
        if (!leftAt.empty())
            strays.push_back(MessageText::leftUnderTemporaryName(name, *CaseRename::newName(caseChoice, name), leftAt));
        // Counts each row treated, renamed or not, so the last value equals the total given to
        // begin().
        if (progress)
            progress->setDone(++done);
        // True keeps forEachName going, so one failed rename does not end the pass.
        return true;
    });
    if (progress)
        progress->end();
    return strays;
}

}  // namespace stampwell
