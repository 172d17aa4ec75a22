#include "settings/IniFile.h"

#include "platform/ErrorCodes.h"
#include "settings/IniBuffer.h"
#include "settings/IniInteger.h"

namespace stampwell {

IniFile::IniFile(Platform& platform, std::string path) : platform_(platform), path_(std::move(path)) {}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback)
{
    std::string text;
    if (platform_.readFile(path_, text) != syserr::Success)
        return fallback;
    return IniBuffer::read(text, section, key).value_or(fallback);
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback)
{
    return IniInteger::parse(ReadString(section, key, std::string()), fallback);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    std::string text;
    const int read = platform_.readFile(path_, text);
    // Only a missing file starts empty: writing over a file that could not
    // be read would lose its other lines.
    if (read == syserr::FileNotFound)
        text.clear();
    else if (read != syserr::Success)
        failWrite();
    std::string updated = IniBuffer::write(text, section, key, value);
    if (read == syserr::Success && updated == text) {
        // The file already holds the value: nothing to replace, which keeps a
        // save of an unchanged history from flushing the disk 32 times. A
        // read-only file still refuses the write, as it would a change.
        std::uint32_t attributes = 0;
        if (platform_.attributes(path_, attributes) != syserr::Success || (attributes & attr::ReadOnly))
            failWrite();
        return;
    }
    if (platform_.replaceFile(path_, updated) != syserr::Success)
        failWrite();
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::failWrite() const
{
    throw std::runtime_error("Unable to write to " + path_);
}

}  // namespace stampwell
