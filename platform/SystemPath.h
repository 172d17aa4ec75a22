#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stampwell {

// Path texts in the system form the program shows and takes ("C:\",
// "C:\home\me", "D:sub", "..\x", "\\server\share\x"). Everything here works
// on the text only and never asks the file system. "\" and "/" both separate.
class SystemPath {
public:
    enum class DriveKind { None, Letter, Share };

    struct Parsed {
        DriveKind driveKind = DriveKind::None;
        // The drive's letter in upper case (any character that stands before
        // the colon, upper-cased when it is a letter).
        char drive = 0;
        // For a share: "\\server\share" with backslashes.
        std::string share;
        // A separator follows the drive part (or starts a path without one):
        // the path counts from the root rather than from a current folder.
        bool rooted = false;
        // The names between separators, empty names dropped; "." and ".."
        // are kept for resolve().
        std::vector<std::string> components;
    };

    static bool isSeparator(char c) { return c == '\\' || c == '/'; }

    // The drive part as typed: the first two characters when the second is
    // a colon; else, for a text that begins with two separators, the share
    // prefix up to the separator after the share name (or the end); else "".
    static std::string drivePart(std::string_view text);

    static Parsed parse(std::string_view text);

    // Applies relative components to a base folder: "." stays, ".." goes one
    // folder up but never above the root.
    static std::vector<std::string> resolve(std::vector<std::string> base, const std::vector<std::string>& relative);

    // "C:\" for the root, else "C:\a\b"; the letter is upper-cased.
    static std::string join(char drive, const std::vector<std::string>& components);

    // True when `text` is `folder` (a system form, byte for byte) followed by
    // a separator and at most one more name: "C:\a\" and "C:\a\b" for
    // "C:\a". The root's own backslash is that separator: "C:\b" for "C:\".
    static bool isOneNameBelow(std::string_view text, std::string_view folder);
};

}  // namespace stampwell
