#pragma once

#include <string>
#include <vector>

namespace stampwell {

// How a run records its folder in the path history: a folder already there
// (whatever its letter case) is selected where it stands; a new one goes on
// top, and the entry that then stands 22nd goes, so the history settles at
// 21 entries.
class PathHistory {
public:
    struct Step {
        bool insertOnTop = false;  // insert the folder at index 0
        int removeIndex = -1;      // then remove this index, -1 for none
        int selectIndex = -1;      // finally select this entry
    };

    static constexpr int KeptEntries = 21;

    static Step plan(const std::vector<std::string>& entries, const std::string& folder);
    // Applies a plan to a plain list; the window applies it to its path box.
    static void apply(std::vector<std::string>& entries, const std::string& folder, const Step& step);
    // Index of the first entry equal to `text` ignoring case, or -1.
    static int find(const std::vector<std::string>& entries, const std::string& text);
};

}  // namespace stampwell
