#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace stampwell {

// Renames within the process's current folder without ever replacing
// another file, and gives the outcome as a Windows system error code.
class NoReplaceRename {
public:
    // 0 on success, 80 when another file or folder has the new name, 2 when
    // there is no file of the old name, 123 for a name no file can have (empty,
    // ".", "..", or holding "/" or a NUL byte). Names are bytes and are never
    // re-encoded; "\" is an ordinary byte of a name. A new name that differs
    // from the old one only in ASCII case and that the volume resolves to
    // the same file (a case-insensitive volume) changes the stored case. The
    // old name itself succeeds, changing nothing, when the file is there.
    //
    // leftAt, when given, is set to the temporary name where a change of
    // case (below) could give the file neither its new name nor its old one
    // back, and emptied otherwise.
    [[nodiscard]] static int rename(const std::string& oldName, const std::string& newName,
                                    std::string* leftAt = nullptr);

    // How a name is moved, in the order the ways are tried; a later way is
    // used only where the file system cannot do the earlier ones.
    enum class Method {
        Atomic,       // one rename that the kernel refuses when the name is taken
        Link,         // a hard link under the new name, then the old name removed
        Placeholder,  // the new name taken by an empty file, then renamed over
    };

    // rename(), starting with the given way; lets every way be exercised on
    // any file system.
    [[nodiscard]] static int renameFrom(Method first, const std::string& oldName, const std::string& newName);

    // A change of case alone on a case-insensitive volume takes two steps,
    // through a temporary name; the signals that ask the program to end are
    // held from the first step until the file has its final name (or its
    // old one back). betweenSteps, when given, is called with the temporary
    // name once the file has it.
    using BetweenSteps = std::function<void(const std::string& temporaryName)>;
    [[nodiscard]] static int renameFrom(Method first, const std::string& oldName, const std::string& newName,
                                        const BetweenSteps& betweenSteps, std::string* leftAt = nullptr);

    // The longest name, in bytes, that Linux and FAT both take.
    static constexpr std::size_t MaxNameBytes = 255;

    // The temporary name of the two steps: the old name, shortened where
    // needed, plus "~stampwell-" and six random hex digits. It stays
    // readable and is no hidden name, so a file caught there by a power cut
    // is found by its name.
    static std::string temporaryName(const std::string& oldName);
};

}  // namespace stampwell
