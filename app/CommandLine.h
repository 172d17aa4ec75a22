#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stampwell {

// The program's own arguments, once the toolkit has taken its options:
// --help, --version, "--" to end the options, and one folder (or a file in
// it), as bytes or as a file:// address such as a launcher passes. What
// else is given is ignored and named on standard error.
class CommandLine {
public:
    enum class Action { Help, Version };

    struct Parsed {
        // The folder's argument as given; none for an empty one (as `cd`
        // takes it) or none at all.
        std::optional<std::string> folder{};
        // Whether `folder` is a file:// address, to be read as a drop is.
        bool folderIsUri = false;
        // The arguments ignored, in their order.
        std::vector<std::string> ignored{};
    };

    // `arguments`: without the program's own name, and without --help and
    // --version, which earlyAction has answered (any other option is
    // ignored).
    static Parsed parse(const std::vector<std::string>& arguments);

    // Whether the arguments ask for --help or --version, before the
    // toolkit has looked at them: these need no display.
    static std::optional<Action> earlyAction(const std::vector<std::string>& arguments);

    static std::string helpText();
    static std::string versionText(const std::string& version);
    // One line for standard error naming the arguments ignored; "" for none.
    static std::string ignoredLine(const std::vector<std::string>& ignored);
};

}  // namespace stampwell
