#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/NameBlock.h"

struct UCollator;

namespace stampwell {

// The order of the folder list and the file list: alphabetical as the user's
// language orders names, without regard to case. In the C and POSIX locales
// only A to Z and a to z fold, and the rest is byte order. Names that the
// language orders alike (differing in case only, or in bytes that are no
// UTF-8) follow their bytes, so the order never depends on the directory's.
class NameCollation {
public:
    // The collation that LC_ALL, LC_COLLATE or LANG names, as the C library
    // resolves them; the C rule when that locale is not installed.
    static NameCollation user();

    // The collation of an installed locale, by name ("de_DE.UTF-8", "C").
    explicit NameCollation(const std::string& localeName);
    ~NameCollation();
    NameCollation(NameCollation&&) noexcept;
    NameCollation& operator=(NameCollation&&) noexcept;

    // False when the locale named is not installed (the C rule then applies).
    bool installed() const { return installed_; }
    // True where only ASCII letters fold.
    bool asciiRule() const { return !collator_; }

    void sort(std::vector<std::string>& names) const;
    // Sets a block's rows to all its added names in this order.
    void sort(NameBlock& names) const;

    // The ASCII rule: lower-case bytes, shorter first, then the bytes.
    static bool lessAsciiIgnoringCase(const std::string& a, const std::string& b);

private:
    struct CloseCollator {
        void operator()(UCollator* c) const;
    };
    bool installed_ = false;
    std::unique_ptr<UCollator, CloseCollator> collator_;
};

}  // namespace stampwell
