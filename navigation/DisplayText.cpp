/*
 * Decodes by explicit length, so the view needs no terminating zero.
 */
#include "navigation/DisplayText.h"

namespace stampwell {

QString DisplayText::fromBytes(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace stampwell
