#pragma once

#include <string>
#include <vector>

namespace stampwell {

// How a run records its folder in the path history: a folder already there
// is selected where it stands; a new one goes on top, and the entry that then
// stands 22nd goes. A shorter history thus grows to 21 entries and stays
// there; a longer one, which only a settings file brings (up to 30), keeps
// its length: its 21st entry makes room for the new one. Entries are folder
// bytes; they match as the folder's volume compares names: ignoring ASCII
// case where names are case-insensitive, exactly elsewhere (but for the
// drive letter).
class PathHistory {
public:
    struct Step {
        bool insertOnTop = false;  // insert the folder at index 0
        int removeIndex = -1;      // then remove this index, -1 for none
        int selectIndex = -1;      // finally select this entry
    };

    static constexpr int KeptEntries = 21;

    static Step plan(const std::vector<std::string>& entries, const std::string& folder, bool caseSensitive);
    // Index of the first entry that names the same folder as `text`, or -1.
    static int find(const std::vector<std::string>& entries, const std::string& text, bool caseSensitive);
};

}  // namespace stampwell
