#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "support/TempFolder.h"
#include "support/VfatVolume.h"
#include "support/WorkingFolder.h"

namespace stampwell::test {

// A test that runs inside the root of a small FAT volume, which ignores the
// case of names; skipped, with the reason, where none can be mounted.
class VfatFixture : public ::testing::Test {
protected:
    // coveredElsewhere: what the skip message says still tests the same.
    explicit VfatFixture(std::string coveredElsewhere) : coveredElsewhere_(std::move(coveredElsewhere)) {}

    void SetUp() override
    {
        if (!volume.mounted())
            GTEST_SKIP() << "no FAT volume through FUSE here (" << volume.problem() << "); " << coveredElsewhere_;
        inside.emplace(volume.root());
    }

    // Mounts the volume afresh, so that what is read next comes from the image.
    void remount()
    {
        inside.reset();
        if (!volume.remount())
            throw std::runtime_error("remount failed: " + volume.problem());
        inside.emplace(volume.root());
    }

    // Declared in this order so that the process leaves the volume before it
    // is unmounted, and it is unmounted before the folder goes.
    TempFolder folder;
    VfatVolume volume{folder.path()};
    std::optional<WorkingFolder> inside;

private:
    std::string coveredElsewhere_;
};

}  // namespace stampwell::test
