#include "names/CaseRename.h"

#include "names/CaseForms.h"
#include "platform/ErrorCodes.h"
#include "platform/Renames.h"
#include "run/RunJournal.h"

namespace stampwell {

namespace {

// Where the caller asks, the name a failed change of case left the file
// under, in leftAt.
int renameTo(Renames& renames, const std::string& name, const std::string& to, std::string* leftAt)
{
    return leftAt ? renames.renameNoReplaceLeftAt(name, to, *leftAt) : renames.renameNoReplace(name, to);
}

}  // namespace

std::optional<std::string> CaseRename::newName(int caseChoice, const std::string& name)
{
    switch (caseChoice) {
    case LowerCase: return CaseForms::lowerCase(name);
    case UpperCase: return CaseForms::upperCase(name);
    case CamelCase: return CaseForms::CamelCaseName(name);
    default: return std::nullopt;
    }
}

std::optional<std::string> CaseRename::target(int caseChoice, const std::string& name)
{
    std::optional<std::string> form = newName(caseChoice, name);
    // A name of blanks only has an empty CamelCase form: no file can take it.
    if (!form || form->empty())
        return std::nullopt;
    // Nor does a name that would become hidden (" .txt" has the CamelCase
    // form ".txt"): it would leave the file list, where no run reaches it.
    if (form->front() == '.' && name.front() != '.')
        return std::nullopt;
    return form;
}

bool CaseRename::RenameByCase(Renames& renames, int caseChoice, const std::string& name, std::string* leftAt)
{
    if (leftAt)
        leftAt->clear();
    const std::optional<std::string> to = target(caseChoice, name);
    if (!to)
        return false;
    // An unchanged name still goes to the platform, which then only checks
    // that the file is there.
    return renameTo(renames, name, *to, leftAt) == syserr::Success;
}

FileOutcome CaseRename::renameByCase(Renames& renames, int caseChoice, const std::string& name, RunJournal* journal,
                                     std::string* leftAt)
{
    if (leftAt)
        leftAt->clear();
    const std::optional<std::string> to = target(caseChoice, name);
    if (!to)
        return FileOutcome{FileOutcome::Kind::Unchanged, 0};
    const bool same = *to == name;
    const RunJournal::Entry entry = journal && !same ? journal->nameBefore(name, *to) : RunJournal::NoEntry;
    const int code = renameTo(renames, name, *to, leftAt);
    FileOutcome outcome{same ? FileOutcome::Kind::Unchanged : FileOutcome::Kind::Renamed, 0};
    if (code != syserr::Success)
        outcome = FileOutcome{
            leftAt && !leftAt->empty() ? FileOutcome::Kind::LeftUnderTemporary : FileOutcome::Kind::Failed, code};
    if (journal)
        journal->after(entry, outcome);
    return outcome;
}

}  // namespace stampwell
