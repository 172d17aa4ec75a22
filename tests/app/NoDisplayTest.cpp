// What the program says when the toolkit finds no display to start on.
#include <gtest/gtest.h>

#include "app/NoDisplay.h"

using namespace stampwell;

namespace {

using Names = std::vector<std::string>;

// An environment in which every member keeps its default, standing for variables that are not set.
NoDisplay::Environment none()
{
    return {};
}

}  // namespace

// Each row pairs a command line and an environment with the platforms expected from them. Together
// the rows fix the precedence: a named -platform argument beats QT_QPA_PLATFORM, which beats the
// session type. Options after a colon are dropped, so "wayland-egl;xcb:nograb" gives wayland-egl,
// then xcb.
TEST(NoDisplay, TheToolkitsPlatformsInItsOrder)
{
    // Rows use designated initializers: a variable a row does not name keeps its default, so each
    // row shows just what it depends on.
    const struct {
        const char* what;
        Names arguments;
        NoDisplay::Environment env;
        // Compared as a whole vector, so the order and the number of platforms count too.
        Names platforms;
    } cases[] = {
        {"nothing set", {"stampwell"}, none(), {"xcb"}},
        {"an X session", {"stampwell"}, {.sessionType = "x11"}, {"xcb"}},
        {"a Wayland session", {"stampwell"}, {.sessionType = "wayland"}, {"wayland", "xcb"}},
        {"GNOME's Wayland session",
         {"stampwell"},
         {.sessionType = "wayland", .currentDesktop = "ubuntu:GNOME"},
         {"xcb"}},
        {"QT_QPA_PLATFORM", {"stampwell"}, {.qpaPlatform = "wayland", .sessionType = "x11"}, {"wayland"}},
        {"a list with options", {"stampwell"}, {.qpaPlatform = "wayland-egl;xcb:nograb"}, {"wayland-egl", "xcb"}},
        {"empty QT_QPA_PLATFORM", {"stampwell"}, {.qpaPlatform = ""}, {"xcb"}},
        {"-platform", {"stampwell", "-platform", "offscreen", "D:\\x"}, {.qpaPlatform = "xcb"}, {"offscreen"}},
        {"--platform", {"stampwell", "--platform", "xcb"}, {.qpaPlatform = "offscreen"}, {"xcb"}},
        {"-platform last, without a name", {"stampwell", "-platform"}, none(), {"xcb"}},
    };
    // EXPECT rather than ASSERT: a failing row is reported by its `what` and the rows after it
    // still run.
    for (const auto& c : cases)
        EXPECT_EQ(NoDisplay::platforms(c.arguments, c.env), c.platforms) << c.what;
}

TEST(NoDisplay, TellsWhichDisplayCouldNotBeReached)
{
    // Both probes write to this one log, so the order of asking across X and Wayland can be
    // checked. They hold it by reference, so it must outlive them.
    std::vector<std::string> asked;
    const NoDisplay::Probes nothingAnswers{.x =
                                               [&](const std::string& d) {
                                                   // The probe is given DISPLAY's text as it stands:
                                                   // ":97" is logged as "x :97".
                                                   asked.push_back("x " + d);
                                                   return false;
                                               },
                                           .wayland =
                                               [&](const std::string& p) {
                                                   // The probe is given a socket path, not a bare name:
                                                   // "wayland-1" with runtime folder "/r" is logged as
                                                   // "wayland /r/wayland-1", while "/tmp/w" is passed
                                                   // on unchanged.
                                                   asked.push_back("wayland " + p);
                                                   return false;
                                               }};
    const std::string head = "stampwell: no display to connect to: ";
    const struct {
        const char* what;
        Names platforms;
        NoDisplay::Environment env;
        std::string line;
        // Empty where the outcome is settled without a probe, as with an unset or empty DISPLAY or
        // a relative Wayland name without a runtime folder.
        Names asked;
    } cases[] = {
        {"no DISPLAY", {"xcb"}, none(), head + "DISPLAY is not set", {}},
        {"empty DISPLAY", {"xcb"}, {.display = ""}, head + "DISPLAY is not set", {}},
        {"a dead X server",
         {"xcb"},
         {.display = ":97"},
         head + "the X display \":97\" (DISPLAY) cannot be reached",
         {"x :97"}},
        {"no WAYLAND_DISPLAY",
         {"wayland"},
         {.runtimeFolder = "/run/user/1000"},
         head + "the Wayland display \"wayland-0\" cannot be reached (WAYLAND_DISPLAY is not set)",
         {"wayland /run/user/1000/wayland-0"}},
        {"a dead compositor",
         {"wayland-egl"},
         {.waylandDisplay = "wayland-1", .runtimeFolder = "/r"},
         head + "the Wayland display \"wayland-1\" (WAYLAND_DISPLAY) cannot be reached",
         {"wayland /r/wayland-1"}},
        {"a socket path of its own",
         {"wayland"},
         {.waylandDisplay = "/tmp/w"},
         head + "the Wayland display \"/tmp/w\" (WAYLAND_DISPLAY) cannot be reached",
         {"wayland /tmp/w"}},
        {"no runtime folder",
         {"wayland"},
         {.waylandDisplay = "wayland-0"},
         head + "the Wayland display \"wayland-0\" (WAYLAND_DISPLAY) cannot be found: XDG_RUNTIME_DIR is not set",
         {}},
        {"both, in the toolkit's order",
         {"wayland", "xcb"},
         {.display = ":5", .runtimeFolder = "/r"},
         head
             + "the Wayland display \"wayland-0\" cannot be reached (WAYLAND_DISPLAY is not set); "
               "the X display \":5\" (DISPLAY) cannot be reached",
         {"wayland /r/wayland-0", "x :5"}},
        // A platform that needs no display failed for another reason.
        {"offscreen", {"offscreen"}, none(), "", {}},
        {"a frame buffer after X", {"xcb", "linuxfb"}, none(), "", {}},
    };
    for (const auto& c : cases) {
        // The log is shared by the rows; without this, a row would also see the probes of those
        // before it.
        asked.clear();
        // Must come before the check of `asked`, since this call fills it.
        EXPECT_EQ(NoDisplay::line(c.platforms, c.env, nothingAnswers), c.line) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

// A display that answers means the toolkit stopped for another reason:
// nothing is said about displays.
TEST(NoDisplay, SaysNothingWhenADisplayAnswers)
{
    const NoDisplay::Probes xAnswers{.x = [](const std::string&) { return true; },
                                     .wayland = [](const std::string&) { return false; }};
    EXPECT_EQ(NoDisplay::line({"xcb"}, {.display = ":0"}, xAnswers), "");
    // Wayland is refused but X answers: one reachable display is enough to keep the line empty.
    EXPECT_EQ(NoDisplay::line({"wayland", "xcb"}, {.display = ":0", .runtimeFolder = "/r"}, xAnswers), "");
    const NoDisplay::Probes waylandAnswers{.x = [](const std::string&) { return false; },
                                           .wayland = [](const std::string&) { return true; }};
    // The reverse case: DISPLAY is unset, which alone would give a message, but the Wayland answer
    // silences it.
    EXPECT_EQ(NoDisplay::line({"wayland", "xcb"}, {.runtimeFolder = "/r"}, waylandAnswers), "");
}
