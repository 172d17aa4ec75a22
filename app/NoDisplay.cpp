/*
 * Works out why no display answered, in two steps: platforms() settles which platforms are tried,
 * and line() walks that list for the reason each one failed. The first platform that needs no
 * display, or whose display answers its probe, ends the walk with an empty line. Only when each
 * platform in the list has given a reason are the reasons joined into one message, in the order
 * tried. The environment and the probes come in as arguments, so nothing here reads the system
 * itself.
 */
#include "app/NoDisplay.h"

#include "platform/Ascii.h"

namespace stampwell {

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        // For the last piece end is npos, so the length is at least what remains and substr stops
        // at the end of the text. Empty pieces are kept: "a;;b" gives "a", "" and "b".
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

bool contains(const std::optional<std::string>& text, const std::string& part)
{
    return text && ascii::lowered(*text).find(part) != std::string::npos;
}

bool isSet(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace

std::vector<std::string> NoDisplay::platforms(const std::vector<std::string>& arguments, const Environment& env)
{
    std::string chosen;
    // The last option that has a value wins; one at the very end has none and is passed over,
    // which keeps arguments[i + 1] in range.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            chosen = arguments[i + 1];
    if (chosen.empty() && isSet(env.qpaPlatform))
        chosen = *env.qpaPlatform;
    if (chosen.empty()) {
        // contains() lowers the case first, so "ubuntu:GNOME" counts as GNOME; an unset session
        // type compares unequal and leads to xcb alone.
        const bool wayland = env.sessionType == "wayland" && !contains(env.currentDesktop, "gnome")
            && !contains(env.sessionDesktop, "gnome");
        return wayland ? std::vector<std::string>{"wayland", "xcb"} : std::vector<std::string>{"xcb"};
    }
    std::vector<std::string> names;
    // "name:option=value,...": the options are the platform's own.
    for (const std::string& entry : split(chosen, ';'))
        if (const std::string name = entry.substr(0, entry.find(':')); !name.empty())
            names.push_back(name);
    return names;
}

std::string NoDisplay::line(const std::vector<std::string>& platforms, const Environment& env, const Probes& probes)
{
    std::vector<std::string> reasons;
    for (const std::string& name : platforms) {
        if (name == "xcb") {
            if (!isSet(env.display)) {
                reasons.push_back("DISPLAY is not set");
                continue;
            }
            if (probes.x(*env.display))
                return {};
            reasons.push_back("the X display " + quoted(*env.display) + " (DISPLAY) cannot be reached");
        } else if (name.rfind("wayland", 0) == 0) {
            // As the Wayland client library finds it: a name in the runtime
            // folder, wayland-0 by default, or a path of its own.
            const std::string display = isSet(env.waylandDisplay) ? *env.waylandDisplay : "wayland-0";
            const std::string which =
                "the Wayland display " + quoted(display) + (isSet(env.waylandDisplay) ? " (WAYLAND_DISPLAY)" : "");
            // A name without a leading slash is looked up in the runtime folder, so runtimeFolder
            // must hold a value before it is dereferenced below.
            if (display[0] != '/' && !isSet(env.runtimeFolder)) {
                reasons.push_back(which + " cannot be found: XDG_RUNTIME_DIR is not set");
                continue;
            }
            if (probes.wayland(display[0] == '/' ? display : *env.runtimeFolder + "/" + display))
                return {};
            reasons.push_back(which + " cannot be reached"
                              + (isSet(env.waylandDisplay) ? "" : " (WAYLAND_DISPLAY is not set)"));
        } else {
            // A platform without a display (offscreen, vnc, a frame
            // buffer): what stopped it is no display.
            return {};
        }
    }
    if (reasons.empty())
        return {};
    std::string out = "stampwell: no display to connect to: ";
    for (std::size_t i = 0; i < reasons.size(); ++i)
        out += (i ? "; " : "") + reasons[i];
    return out;
}

}  // namespace stampwell
