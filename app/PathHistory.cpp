/*
 * Decides, without changing any list, what a run's folder does to the path history: plan() looks
 * for the folder with find() and returns the steps for the caller to carry out.
 */
#include "app/PathHistory.h"

#include "platform/Ascii.h"
#include "platform/SystemPath.h"

namespace stampwell {

namespace {

// A drive letter names no folder on the volume, so its case never counts.
bool sameFolder(const std::string& a, const std::string& b, bool caseSensitive)
{
    // With "c:/Data" and "C:/Data" the letters match, and the rest is compared exactly from index
    // 2.
    if (caseSensitive && a.size() >= 2 && b.size() >= 2 && a[1] == ':' && b[1] == ':')
        return ascii::upper(a[0]) == ascii::upper(b[0]) && a.compare(2, std::string::npos, b, 2) == 0;
    return caseSensitive ? a == b : ascii::equalsIgnoringCase(a, b);
}

}  // namespace

int PathHistory::find(const std::vector<std::string>& entries, const std::string& text, bool caseSensitive)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (sameFolder(entries[i], text, caseSensitive))
            return static_cast<int>(i);
    return -1;
}

PathHistory::Step PathHistory::plan(const std::vector<std::string>& entries, const std::string& folder,
                                    bool caseSensitive)
{
    Step step;
    const int found = find(entries, folder, caseSensitive);
    if (found >= 0) {
        step.selectIndex = found;
        return step;
    }
    step.insertOnTop = true;
    step.selectIndex = 0;
    const auto after = static_cast<int>(entries.size()) + 1;
    // With 21 entries, after is 22 and index 21, the last, goes; with 20 it is 21 and nothing
    // goes.
    if (after > KeptEntries)
        step.removeIndex = KeptEntries;
    return step;
}

}  // namespace stampwell
