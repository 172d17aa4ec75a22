#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stampwell {

// Where the program and the user's folders are: the facts that decide where
// the program keeps its settings. Paths are Linux paths, as bytes.
class ProgramPlaces {
public:
    virtual ~ProgramPlaces() = default;

    // The running program file, links resolved; "" when it cannot be told.
    [[nodiscard]] virtual std::string programFile() = 0;
    // The user id that owns a folder (links followed); nothing when the
    // folder cannot be looked at.
    [[nodiscard]] virtual std::optional<std::uint32_t> folderOwner(const std::string& folder) = 0;
    // The user who runs the program: the real user id.
    [[nodiscard]] virtual std::uint32_t realUser() = 0;
    // An environment variable's bytes; nothing when it is not set.
    [[nodiscard]] virtual std::optional<std::string> environment(const std::string& name) = 0;
    // The real user's home folder as the user database records it; "" when
    // it has none.
    [[nodiscard]] virtual std::string userDatabaseHome() = 0;
};

}  // namespace stampwell
