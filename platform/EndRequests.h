#pragma once

namespace stampwell {

// The signals by which the system asks the program to end: SIGTERM (log-off,
// `kill`, `systemctl stop`), SIGHUP (a closed terminal, log-off) and SIGINT
// (Ctrl+C). Once caught and answered (answerFromNowOn), each one that comes
// writes its number to a pipe and does nothing else, so the program can
// answer it from its event loop, like any other request to close; a signal that comes while a rename holds them
// (EndSignals) is so answered after the rename too. SIGQUIT keeps its usual
// effect: it is the way to end at once.
class EndRequests {
public:
    // Catches the three signals from now on, in every thread, except those
    // the program was started with ignored (nohup, a background job): they
    // stay ignored. 0, or the errno of the pipe that could not be made.
    // Later calls do nothing.
    static int catchSignals();

    // The pipe's end that becomes readable when a signal came; -1 before
    // the signals are caught.
    static int descriptor();

    // From now on the pipe is read (the window watches it), and a signal
    // is written to it. Before, a caught signal ends the program at once
    // with its usual effect: nothing is there to save, and the start may
    // be waiting on a display that never answers.
    static void answerFromNowOn();

    // Empties the pipe: the number of the first signal that came since the
    // last take, or 0 when none did. Every later signal counts as the same
    // request: a log-off sends SIGTERM and SIGHUP at once, a closed
    // terminal may send SIGHUP twice.
    static int take();

    // The signal a take has given, for the end of the program; 0 when none.
    static int taken();

    // Ends the process by the signal with its usual effect, as if it had
    // never been caught, so that whoever started the program sees how it
    // ended.
    [[noreturn]] static void endBy(int signal);
};

}  // namespace stampwell
