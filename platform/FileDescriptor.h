#pragma once

namespace stampwell {

// Owns one open file descriptor: it is closed when the owner goes, on every
// way out. Moves, never copies. A negative number owns nothing, so the
// result of open() can be taken as it comes and checked with valid().
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return fd_; }
    [[nodiscard]] bool valid() const noexcept { return fd_ >= 0; }
    explicit operator bool() const noexcept { return valid(); }
    // Gives the descriptor up without closing it.
    [[nodiscard]] int release() noexcept;
    // Closes what it owns, if anything, and takes fd instead.
    void reset(int fd = -1) noexcept;
    // Closes now, for where the result matters (a file written through
    // the descriptor): 0, or -1 with errno set, as close() says. Owns
    // nothing afterwards either way.
    [[nodiscard]] int close() noexcept;

private:
    int fd_ = -1;
};

}  // namespace stampwell
