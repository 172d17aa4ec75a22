#pragma once

namespace stampwell::test {

// While an object of this class lives, renameat(2) in this process refuses a
// new name that is in use (EEXIST) instead of replacing what has it, as
// fusefat does from version 0.3 on (Debian 13), on every file system. The
// program's renames and whole-file saves call renameat; the test program
// that uses this class gets its own renameat in front of the C library's.
class RefusingRenames {
public:
    RefusingRenames();
    ~RefusingRenames();
    RefusingRenames(const RefusingRenames&) = delete;
    RefusingRenames& operator=(const RefusingRenames&) = delete;

    // How many renames were refused since this object was made.
    static int refused();
};

}  // namespace stampwell::test
