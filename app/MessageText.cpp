/*
 * Builds the program's message texts from the values handed in, with no state and no lookups. The
 * two lists of files, undoLeft and repairStuck, share the limit NamedLeft, so a long list cannot
 * make a box grow without bound.
 */
#include "app/MessageText.h"

namespace stampwell {

std::string MessageText::forErrorBox(const std::string& message)
{
    // The cast makes bytes of UTF-8 text count as above "." where char is signed. "done" and
    // "why?" get a full stop; a text ending in "." , "!" or ")" does not, nor does an empty one.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string MessageText::cannotOpenFolder(const std::string& folder, const std::string& reason)
{
    std::string shown;
    // Goes through the whole string by its length, as a NUL would end the text early if it were
    // read as a C string.
    for (const char c : folder)
        shown += c == '\0' ? std::string("%00") : std::string(1, c);
    return "Unable to open the folder " + shown + ": " + reason;
}

std::string MessageText::nulInName()
{
    return "A name cannot hold the character NUL (%00)";
}

std::string MessageText::leftUnderTemporaryName(const std::string& name, const std::string& newName,
                                                const std::string& leftAt)
{
    return "Unable to rename " + name + " to " + newName + ", or back: the file is now named " + leftAt;
}

namespace {

// Only 1 takes the singular: 0 gives "0 dates".
std::string counted(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string MessageText::undoQuestion(const std::string& when, const std::string& folder, std::size_t dates,
                                      std::size_t names)
{
    return "Undo the run of " + when + " in " + folder + "?\n\nIt changed " + counted(dates, "date", "dates") + " and "
        + counted(names, "name", "names") + ".";
}

std::string MessageText::undoLeft(const std::vector<std::pair<std::string, std::string>>& left)
{
    // The verb changes with the number as well, so counted is not enough here.
    std::string text = left.size() == 1 ? std::string("1 file was left as it is:\n")
                                        : std::to_string(left.size()) + " files were left as they are:\n";
    for (std::size_t i = 0; i < left.size() && i < NamedLeft; ++i)
        text += "\n" + left[i].first + ": " + left[i].second;
    // Says how many were not named: 12 files give ten lines and "... and 2 more", exactly 10 give
    // no such line.
    if (left.size() > NamedLeft)
        text += "\n... and " + std::to_string(left.size() - NamedLeft) + " more";
    return text;
}

std::string MessageText::undoFolderUnreachable(const std::string& folder, const std::string& reason)
{
    return "The run's folder " + folder + " cannot be entered: " + reason
        + "\n\nThe run stays recorded; Undo Last Run can take it back later.";
}

// The heading counts all paths, also those beyond the ten that are listed.
std::string MessageText::repairStuck(const std::vector<std::string>& paths)
{
    std::string text = "A run that was cut short left " + counted(paths.size(), "file", "files")
        + " under a temporary name, as both its new and its old name are taken:\n";
    for (std::size_t i = 0; i < paths.size() && i < NamedLeft; ++i)
        text += "\n" + paths[i];
    if (paths.size() > NamedLeft)
        text += "\n... and " + std::to_string(paths.size() - NamedLeft) + " more";
    return text;
}

}  // namespace stampwell
