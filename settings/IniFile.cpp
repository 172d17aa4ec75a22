#include "settings/IniFile.h"

#include "platform/ErrorCodes.h"
#include "settings/IniBuffer.h"
#include "settings/IniInteger.h"

namespace stampwell {

IniFile::IniFile(WholeFileStore& files, std::string path) : files_(files), path_(std::move(path)) {}

IniFile::~IniFile() = default;

IniBuffer& IniFile::loaded()
{
    if (!loaded_) {
        std::string text;
        if (files_.readFile(path_, text) != syserr::Success)
            text.clear();
        loaded_ = std::make_unique<IniBuffer>(std::move(text));
    }
    return *loaded_;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback)
{
    return loaded().read(section, key).value_or(fallback);
}

std::int32_t IniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t fallback)
{
    return IniInteger::parse(ReadString(section, key, std::string()), fallback);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    writes_.push_back(Write{section, key, value});
    if (loaded_)
        loaded_->write(section, key, value);
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniFile::UpdateFile()
{
    std::string text;
    const int read = files_.readFile(path_, text);
    // Only a missing file (or folder) starts empty: writing over a file
    // that could not be read would lose its other lines.
    const bool missing = read == syserr::FileNotFound || read == syserr::PathNotFound;
    if (missing)
        text.clear();
    else if (read != syserr::Success)
        failWrite();
    IniBuffer updated(std::move(text));
    for (const Write& w : writes_)
        updated.write(w.section, w.key, w.value);
    writes_.clear();
    if (!updated.changed()) {
        // Nothing to replace, which spares the disk a flush at a close that
        // changed nothing. A read-only file still refuses the save, as it
        // would a change.
        if (!missing && files_.replaceableFile(path_) != syserr::Success)
            failWrite();
        return;
    }
    if (files_.replaceFile(path_, updated.text()) != syserr::Success)
        failWrite();
}

void IniFile::failWrite() const
{
    throw std::runtime_error("Unable to write to " + files_.shownPath(path_));
}

}  // namespace stampwell
