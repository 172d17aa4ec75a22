#pragma once

#include "app/RunRows.h"

namespace stampwell {

class Renames;

// The name pass of a run: renames the file of each row handed to it to the
// chosen case form, in place and never over another file. The rows are
// those of the list's last update, so a rename does not change the names
// later rows give. A rename that fails leaves the file as it was, silently,
// and the pass goes on; with no form chosen nothing is renamed.
class NamePass {
public:
    // caseChoice: the item index of the "File Name Case" group.
    static void run(Renames& renames, int caseChoice, const RunRows& rows);
};

}  // namespace stampwell
