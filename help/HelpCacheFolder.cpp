#include "help/HelpCacheFolder.h"

#include <cstdint>
#include <optional>

namespace stampwell {

namespace {

// FNV-1a over the path's bytes: the same collection always finds the same
// folder, and two places of the program do not share one.
std::string hashText(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[static_cast<std::size_t>(i)] = digits[hash & 0xf];
    return text;
}

bool absolute(const std::optional<std::string>& path)
{
    return path && !path->empty() && path->front() == '/';
}

// Ready to have "/name" appended: the root folder becomes empty.
std::string joinable(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::string HelpCacheFolder::forCollection(const std::string& collection, ProgramPlaces& places)
{
    std::string cache;
    if (const std::optional<std::string> cacheHome = places.environment("XDG_CACHE_HOME"); absolute(cacheHome))
        cache = joinable(*cacheHome);
    else if (const std::optional<std::string> home = places.environment("HOME"); absolute(home))
        cache = joinable(*home) + "/.cache";
    else
        return {};
    return cache + "/stampwell/help-" + hashText(collection);
}

}  // namespace stampwell
