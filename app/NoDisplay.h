#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stampwell {

// What to say when the toolkit cannot start because no display answers:
// which platforms it tried, and which display each of them would have
// connected to.
class NoDisplay {
public:
    // The environment variables that choose the platform and its display;
    // nothing for one that is not set. Each starts as nothing ({}): a
    // designated initialiser names only what it sets.
    struct Environment {
        std::optional<std::string> qpaPlatform{};     // QT_QPA_PLATFORM
        std::optional<std::string> sessionType{};     // XDG_SESSION_TYPE
        std::optional<std::string> currentDesktop{};  // XDG_CURRENT_DESKTOP
        std::optional<std::string> sessionDesktop{};  // XDG_SESSION_DESKTOP
        std::optional<std::string> display{};         // DISPLAY
        std::optional<std::string> waylandDisplay{};  // WAYLAND_DISPLAY
        std::optional<std::string> runtimeFolder{};   // XDG_RUNTIME_DIR
    };

    // Whether the display behind a DISPLAY value, or a Wayland socket's
    // path, answers.
    struct Probes {
        std::function<bool(const std::string& display)> x{};
        std::function<bool(const std::string& socketPath)> wayland{};
    };

    // The platforms the toolkit tries, in its order: the one the command
    // line names (-platform or --platform), else QT_QPA_PLATFORM's list,
    // else Wayland first in a Wayland session (not GNOME's), then X.
    static std::vector<std::string> platforms(const std::vector<std::string>& arguments, const Environment& env);

    // One line that tells which display could not be reached, when every
    // platform tried needs a display and none answers; "" otherwise, for
    // then the fault is another.
    static std::string line(const std::vector<std::string>& platforms, const Environment& env, const Probes& probes);
};

}  // namespace stampwell
