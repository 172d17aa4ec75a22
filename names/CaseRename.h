#pragma once

#include "run/FileOutcome.h"

#include <optional>
#include <string>

namespace stampwell {

class Renames;
class RunJournal;

// Renames a file of the current folder to one of its case forms.
class CaseRename {
public:
    // Case choices, as the item index of the "File Name Case" group.
    static constexpr int NoChoice = -1;
    static constexpr int LowerCase = 0;
    static constexpr int UpperCase = 1;
    static constexpr int CamelCase = 2;

    // The name the choice gives, or nothing when no form is chosen.
    static std::optional<std::string> newName(int caseChoice, const std::string& name);

    // Renames the bare file name to its chosen case form within the current
    // folder, never replacing another file. True when the file now has the
    // new name (a name already in that form counts, as long as the file is
    // there); false when no form is chosen, when the form is empty or would
    // begin with "." where the name does not (the file would become hidden
    // and leave the file list), or when the rename fails. A failure leaves
    // every file as it was and raises nothing, except where a change of
    // case through a temporary name could give the file neither name back:
    // leftAt, when given, then gets the name the file now has (and is
    // emptied otherwise).
    static bool RenameByCase(Renames& renames, int caseChoice, const std::string& name, std::string* leftAt = nullptr);

    // The same, telling what came of it: Renamed, Unchanged (no form, a form
    // the file cannot take, or the name already in it), LeftUnderTemporary
    // or Failed. journal, when given, records the rename before it is made.
    static FileOutcome renameByCase(Renames& renames, int caseChoice, const std::string& name, RunJournal* journal,
                                    std::string* leftAt = nullptr);

private:
    // The name the rename gives, where the file can take it.
    static std::optional<std::string> target(int caseChoice, const std::string& name);
};

}  // namespace stampwell
