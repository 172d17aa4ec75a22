#pragma once

#include <string>

namespace stampwell {

// One request to the help viewer: what to show of the help file.
struct HelpRequest {
    enum class Command {
        Topic,     // show the topic numbered `topic`
        Release,   // the program no longer needs the viewer
        ShowFile,  // show this help file, wherever the viewer stands in it
        Contents,  // show the help file's contents
        Macro,     // run the viewer macro `macro`
    };

    // The viewer macro that opens its search index.
    static constexpr const char* SearchMacro = "SEARCH()";

    Command command = Command::Contents;
    unsigned long topic = 0;
    std::string macro;

    static HelpRequest showTopic(unsigned long number);
    static HelpRequest release();
    static HelpRequest showFile();
    static HelpRequest contents();
    static HelpRequest runMacro(std::string text);

    // Readable form, for logs and test failures.
    std::string text() const;

    bool operator==(const HelpRequest&) const = default;
};

}  // namespace stampwell
