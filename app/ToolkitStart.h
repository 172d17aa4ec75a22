#pragma once

namespace stampwell {

// The toolkit ends the program with an abort, and a hint to reinstall it,
// when none of its platforms can start; without a display to connect to,
// the program says so in one line on standard error instead and exits with
// status 1. The same where a display takes the connection and never
// answers: a start that has not ended after a few seconds asks the displays
// whether they answer, and gives up when none does. While the application
// object is being made, the toolkit's messages are held, to be passed on as
// they came once it stands, or when the fault is another.
class ToolkitStart {
public:
    // Holds from now on; the command line as the program got it, before
    // the toolkit takes its options.
    ToolkitStart(int argc, char** argv);
    ~ToolkitStart();
    ToolkitStart(const ToolkitStart&) = delete;
    ToolkitStart& operator=(const ToolkitStart&) = delete;

    // Passes on what was held, and holds nothing more.
    void release();
};

}  // namespace stampwell
