#include "app/PathHistory.h"

#include "platform/SystemPath.h"

namespace stampwell {

int PathHistory::find(const std::vector<std::string>& entries, const std::string& text)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (SystemPath::equalsIgnoringAsciiCase(entries[i], text))
            return static_cast<int>(i);
    return -1;
}

PathHistory::Step PathHistory::plan(const std::vector<std::string>& entries, const std::string& folder)
{
    Step step;
    const int found = find(entries, folder);
    if (found >= 0) {
        step.selectIndex = found;
        return step;
    }
    step.insertOnTop = true;
    step.selectIndex = 0;
    const auto after = static_cast<int>(entries.size()) + 1;
    if (after > KeptEntries)
        step.removeIndex = KeptEntries;
    return step;
}

void PathHistory::apply(std::vector<std::string>& entries, const std::string& folder, const Step& step)
{
    if (step.insertOnTop)
        entries.insert(entries.begin(), folder);
    if (step.removeIndex >= 0 && step.removeIndex < static_cast<int>(entries.size()))
        entries.erase(entries.begin() + step.removeIndex);
}

}  // namespace stampwell
