#pragma once

#include "platform/FileDates.h"

namespace stampwell {

// Holds the platform's volumes for as long as it lives (see
// FileDates::holdVolumes): a pass looks up each volume's kind once.
class VolumeHold {
public:
    explicit VolumeHold(FileDates& platform) : platform_(platform) { platform_.holdVolumes(); }
    ~VolumeHold() { platform_.releaseVolumes(); }
    VolumeHold(const VolumeHold&) = delete;
    VolumeHold& operator=(const VolumeHold&) = delete;

private:
    FileDates& platform_;
};

}  // namespace stampwell
