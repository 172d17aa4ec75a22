#pragma once

#include <stdexcept>
#include <string>

namespace stampwell {

// Windows system error codes the program meets.
namespace syserr {
constexpr int Success = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidDrive = 15;
constexpr int NotReady = 21;
constexpr int SharingViolation = 32;
constexpr int DiskFull = 112;
constexpr int FileExists = 80;
constexpr int InvalidParameter = 87;
constexpr int InvalidName = 123;
constexpr int NotSupported = 50;
constexpr int DirNotEmpty = 145;
constexpr int FilenameTooLong = 206;
constexpr int BadNetPath = 53;
constexpr int NotSameDevice = 17;
constexpr int WriteProtect = 19;
constexpr int GenFailure = 31;
// A name on the way is not a folder (ERROR_DIRECTORY).
constexpr int NotAFolder = 267;
// Links that lead round in a loop, or too many of them in a row
// (ERROR_CANT_RESOLVE_FILENAME).
constexpr int LinkLoop = 1921;
}  // namespace syserr

// The one table from errno to the Windows code that means the same.
[[nodiscard]] int systemErrorFromErrno(int errnoValue);

// The Windows code for errno as the last failed system call left it.
[[nodiscard]] int lastSystemError();

// The text of an input/output error with a system error code.
std::string inOutErrorText(int code);

// Raised when a folder cannot be entered (made current) or listed, with the
// system error code that says why.
class InOutError : public std::runtime_error {
public:
    explicit InOutError(int code);
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace stampwell
