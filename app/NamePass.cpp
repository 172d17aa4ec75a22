#include "app/NamePass.h"

#include "names/CaseRename.h"

namespace stampwell {

void NamePass::run(Renames& renames, int caseChoice, const RunRows& rows)
{
    if (caseChoice == CaseRename::NoChoice)
        return;
    rows.forEachName([&](const std::string& name) {
        // Whether the name changed is not looked at: the list read again
        // after the run shows it.
        static_cast<void>(CaseRename::RenameByCase(renames, caseChoice, name));
        return true;
    });
}

}  // namespace stampwell
