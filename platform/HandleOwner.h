#pragma once

#include <utility>

namespace stampwell {

// Owns one handle of the operating system (a descriptor, a folder stream, a
// locale object): it is let go when the owner goes, on every way out.
// Moves, never copies. `Kind` says what the handle is, which value owns
// nothing, and how it is let go:
//
//   struct Kind {
//       using Handle = ...;
//       static Handle none() noexcept;
//       static bool owns(Handle) noexcept;
//       static int free(Handle) noexcept;  // 0, or -1 with errno set
//   };
//
// A handle that owns() says no to (none(), and for descriptors any negative
// number) is nothing to let go, so what the system call returned can be
// taken as it comes and checked with valid().
template <typename Kind>
class HandleOwner {
public:
    using Handle = typename Kind::Handle;

    HandleOwner() noexcept = default;
    explicit HandleOwner(Handle handle) noexcept : handle_(handle) {}
    ~HandleOwner() { reset(); }
    HandleOwner(HandleOwner&& other) noexcept : handle_(other.release()) {}
    HandleOwner& operator=(HandleOwner&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;

    [[nodiscard]] Handle get() const noexcept { return handle_; }
    [[nodiscard]] bool valid() const noexcept { return Kind::owns(handle_); }
    explicit operator bool() const noexcept { return valid(); }
    // Gives the handle up without letting it go.
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Kind::none()); }
    // Lets go of what it owns, if anything, and takes `handle` instead. A
    // failed close still frees the handle; there is nothing to retry.
    void reset(Handle handle = Kind::none()) noexcept
    {
        if (valid())
            (void)Kind::free(handle_);
        handle_ = handle;
    }
    // Lets go now, for where the result matters (a file written through a
    // descriptor): 0, or -1 with errno set. Owns nothing afterwards either
    // way.
    [[nodiscard]] int close() noexcept { return valid() ? Kind::free(release()) : 0; }

private:
    Handle handle_ = Kind::none();
};

}  // namespace stampwell
