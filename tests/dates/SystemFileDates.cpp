/*
 * Hands each call on real file times to FileTimes with its arguments unchanged and returns that
 * result as it came, keeping no state between calls.
 */
#include "SystemFileDates.h"

#include "platform/FileTimes.h"

namespace stampwell::test {

int SystemFileDates::readLastWrite(const std::string& name, FileTime& out)
{
    return FileTimes::read(name, out);
}

int SystemFileDates::writeLastWrite(const std::string& name, const FileTime& time)
{
    return FileTimes::write(name, time);
}

LastWriteMove SystemFileDates::moveLastWrite(const std::string& name, const LastWriteNext& next)
{
    return FileTimes::move(name, next);
}

}  // namespace stampwell::test
