#pragma once

namespace stampwell::test {

// While an object of this class lives, this process sees a file system as
// NFS without a lock service shows itself: flock(2) fails with ENOLCK, and
// a file of no name (openat with O_TMPFILE) cannot be made (EOPNOTSUPP).
// The program's whole-file saves call both; the test program that uses
// this class gets its own flock and openat in front of the C library's.
class NoLockService {
public:
    NoLockService();
    ~NoLockService();
    NoLockService(const NoLockService&) = delete;
    NoLockService& operator=(const NoLockService&) = delete;

    // How many locks were refused since this object was made.
    static int refused();
};

}  // namespace stampwell::test
