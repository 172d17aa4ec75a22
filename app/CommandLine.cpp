/*
 * Sorts the program's own arguments and builds the texts they lead to. earlyAction looks for a
 * request for help or the version, and parse then splits the rest into one folder and a list of
 * ignored arguments, which ignoredLine turns into a message. Nothing is kept between calls, so
 * parse relies on its caller to have asked earlyAction first.
 */
#include "app/CommandLine.h"

#include "platform/Ascii.h"

namespace stampwell {

namespace {

bool isOption(const std::string& argument)
{
    // "-" alone is a name, as for most commands.
    return argument.size() > 1 && argument[0] == '-';
}

bool isFileUri(const std::string& argument)
{
    // The scheme's case does not matter.
    return argument.size() >= 7 && ascii::lowered(argument.substr(0, 7)) == "file://";
}

}  // namespace

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& arguments)
{
    Parsed out;
    bool options = true;
    bool folderSeen = false;
    for (const std::string& a : arguments) {
        // Only the first "--" is dropped, even after the folder; in "-- --" the second one is the
        // folder.
        if (options && a == "--") {
            options = false;
            continue;
        }
        if ((options && isOption(a)) || folderSeen) {
            out.ignored.push_back(a);
            continue;
        }
        // Set before the test for an empty name, so an empty first argument takes the folder's
        // place: for "" and "b", folder stays unset and b is ignored.
        folderSeen = true;
        if (!a.empty()) {
            out.folder = a;
            out.folderIsUri = isFileUri(a);
        }
    }
    return out;
}

std::optional<CommandLine::Action> CommandLine::earlyAction(const std::vector<std::string>& arguments)
{
    for (const std::string& a : arguments) {
        // Past this point "--help" names a folder, which parse accepts as one.
        if (a == "--")
            break;
        if (a == "--help")
            return Action::Help;
        if (a == "--version")
            return Action::Version;
    }
    return std::nullopt;
}

std::string CommandLine::helpText()
{
    return "Usage: stampwell [OPTION]... [--] [FOLDER]\n"
           "Set the date and time of files and change the case of their names.\n"
           "\n"
           "The window opens in FOLDER (a file stands for the folder that holds it;\n"
           "a file:// address is taken as its path), else in the last run's folder.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "  --         end of options: what follows is a folder, even with a leading -\n"
           "\n"
           "The toolkit's options (-platform NAME, -display DISPLAY, ...) are taken too.\n"
           "Further arguments are ignored and named on standard error.\n";
}

std::string CommandLine::versionText(const std::string& version)
{
    return "stampwell " + version + "\n";
}

std::string CommandLine::ignoredLine(const std::vector<std::string>& ignored)
{
    if (ignored.empty())
        return {};
    std::string line = ignored.size() == 1 ? "stampwell: argument ignored:" : "stampwell: arguments ignored:";
    // Quotes show where each argument starts and ends, also an empty one or one with spaces;
    // quotes inside it are not escaped.
    for (const std::string& a : ignored)
        line += " \"" + a + "\"";
    return line + "\n";
}

}  // namespace stampwell
