#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace stampwell::test {

// Another local user of the machine, made for one test (useradd) and removed
// with it (userdel), and commands run as that user through setpriv, with no
// capabilities and no groups but the user's own: what another person on the
// machine could do. Making a user needs root, as CI has; where it cannot be
// made, why() says why and the test should skip.
class OtherUser {
public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    bool made() const { return made_; }
    const std::string& why() const { return why_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }

    // Runs a program (found on PATH) as the user; its exit status, or -1
    // when it did not end normally.
    int run(const std::vector<std::string>& command) const;

private:
    std::string name_;
    std::string why_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool added_ = false;  // userdel at the end
    bool made_ = false;
};

}  // namespace stampwell::test
