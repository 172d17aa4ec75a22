#pragma once

#include <QComboBox>
#include <string>

#include "platform/Drives.h"
#include "platform/Folders.h"

namespace stampwell {

// The drive picker: one entry per drive, a to z. Its drive is a letter of
// its own, kept apart from the highlighted entry, as the handlers expect.
class DriveComboBox : public QComboBox {
    Q_OBJECT

public:
    // Lists the drives; the current folder's drive is the one it starts on.
    DriveComboBox(Drives& drives, Folders& folders, QWidget* parent = nullptr);

    char drive() const { return drive_; }
    void setDrive(char c);

    // The entry text of a drive, as the picker shows it.
    static std::string entryText(const DriveInfo& drive);

signals:
    // Raised by every set drive that is not ignored. An error a slot keeps
    // through SlotError::carry is raised again by setDrive.
    void driveChanged();

private:
    char drive_ = 0;
};

}  // namespace stampwell
