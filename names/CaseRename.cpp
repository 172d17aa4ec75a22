#include "names/CaseRename.h"

#include "names/CaseForms.h"
#include "platform/ErrorCodes.h"
#include "platform/Renames.h"

namespace stampwell {

std::optional<std::string> CaseRename::newName(int caseChoice, const std::string& name)
{
    switch (caseChoice) {
    case LowerCase: return CaseForms::lowerCase(name);
    case UpperCase: return CaseForms::upperCase(name);
    case CamelCase: return CaseForms::CamelCaseName(name);
    default: return std::nullopt;
    }
}

bool CaseRename::RenameByCase(Renames& renames, int caseChoice, const std::string& name, std::string* leftAt)
{
    if (leftAt)
        leftAt->clear();
    const std::optional<std::string> target = newName(caseChoice, name);
    // A name of blanks only has an empty CamelCase form: no file can take it.
    if (!target || target->empty())
        return false;
    // Nor does a name that would become hidden (" .txt" has the CamelCase
    // form ".txt"): it would leave the file list, where no run reaches it.
    if (target->front() == '.' && name.front() != '.')
        return false;
    // An unchanged name still goes to the platform, which then only checks
    // that the file is there.
    if (!leftAt)
        return renames.renameNoReplace(name, *target) == syserr::Success;
    return renames.renameNoReplaceLeftAt(name, *target, *leftAt) == syserr::Success;
}

}  // namespace stampwell
