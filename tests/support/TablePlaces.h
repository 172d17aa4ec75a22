#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/ProgramPlaces.h"

namespace stampwell::test {

// The places as a table gives them; a folder not in `owners` cannot be
// looked at, a variable not in `env` is not set.
class TablePlaces : public ProgramPlaces {
public:
    std::string program;
    std::map<std::string, std::uint32_t> owners;
    std::uint32_t user = 1000;
    std::map<std::string, std::string> env;
    std::string databaseHome;

    std::string programFile() override { return program; }
    std::optional<std::uint32_t> folderOwner(const std::string& folder) override
    {
        const auto it = owners.find(folder);
        return it == owners.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
    std::uint32_t realUser() override { return user; }
    std::optional<std::string> environment(const std::string& name) override
    {
        const auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::string userDatabaseHome() override { return databaseHome; }
};

}  // namespace stampwell::test
