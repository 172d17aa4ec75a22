#include "app/DatedFiles.h"

#include <functional>

namespace stampwell {

std::size_t DatedFiles::Hash::operator()(const FileIdentity& f) const
{
    return std::hash<std::uint64_t>()(f.inode) ^ (std::hash<std::uint64_t>()(f.device) << 1);
}

bool DatedFiles::contains(const FileIdentity& file) const
{
    return file.known && files_.count(file) != 0;
}

bool DatedFiles::add(const FileIdentity& file)
{
    return !file.known || files_.insert(file).second;
}

}  // namespace stampwell
