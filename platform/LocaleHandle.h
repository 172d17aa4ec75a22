#pragma once

#include <locale.h>

namespace stampwell {

// Owns one locale object (newlocale): it is freed when the owner goes, on
// every way out. Moves, never copies.
class LocaleHandle {
public:
    LocaleHandle() = default;
    // The categories `categoryMask` (LC_TIME_MASK, ...) of the locale
    // `name`, "" meaning the user's from the environment; owns nothing when
    // that locale cannot be loaded.
    LocaleHandle(int categoryMask, const char* name) noexcept;
    ~LocaleHandle() { reset(); }
    LocaleHandle(LocaleHandle&& other) noexcept : locale_(other.release()) {}
    LocaleHandle& operator=(LocaleHandle&& other) noexcept;
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;

    [[nodiscard]] locale_t get() const noexcept { return locale_; }
    [[nodiscard]] bool valid() const noexcept { return locale_ != nullptr; }
    explicit operator bool() const noexcept { return valid(); }

    // Takes the categories `categoryMask` of the locale `name` into the one
    // owned (newlocale with it as the base). False when that locale cannot
    // be loaded; the one owned then stays as it was.
    [[nodiscard]] bool add(int categoryMask, const char* name) noexcept;
    // Gives the locale up without freeing it.
    [[nodiscard]] locale_t release() noexcept;
    // Frees what it owns, if anything.
    void reset() noexcept;

private:
    locale_t locale_ = nullptr;
};

}  // namespace stampwell
