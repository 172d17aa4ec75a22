#pragma once

#include "platform/FileDates.h"

namespace stampwell::test {

// The real file times (FileTimes). Tests derive from it to inject failures.
class SystemFileDates : public FileDates {
public:
    int readLastWrite(const std::string& name, FileTime& out) override;
    int writeLastWrite(const std::string& name, const FileTime& time) override;
    LastWriteMove moveLastWrite(const std::string& name, const LastWriteNext& next) override;
};

}  // namespace stampwell::test
