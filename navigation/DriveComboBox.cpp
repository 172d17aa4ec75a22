/*
 * Fills a combo box from the drive list and keeps the chosen letter in drive_, lower-cased, or 0
 * for none. User picks and outside callers both go through setDrive(), which updates the letter,
 * then the highlight, then raises driveChanged(). Both searches rely on entryText() starting with
 * the lower-case letter.
 */
#include "navigation/DriveComboBox.h"

#include "navigation/DisplayText.h"
#include "navigation/Glyphs.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/Ascii.h"
#include "platform/SystemPath.h"

namespace stampwell {

DriveComboBox::DriveComboBox(Drives& drives, Folders& folders, QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setIconSize(QSize(16, 15));
    for (const DriveInfo& d : drives.drives()) {
        const std::string text = entryText(d);
        addItem(Glyphs::drive(d.type), DisplayText::fromBytes(text));
    }
    // Adding the first item to an empty combo box selects it, so the highlight is cleared before
    // the start drive is looked up.
    setCurrentIndex(-1);
    const std::string folder = folders.currentFolder();
    const char start = folder.size() >= 2 && folder[1] == ':' ? folder[0] : 0;
    // Built with its drive already set: highlight it without an event.
    drive_ = ascii::lower(start);
    for (int i = 0; i < count(); ++i)
        if (!itemText(i).isEmpty() && itemText(i).at(0).toLatin1() == drive_) {
            setCurrentIndex(i);
            break;
        }

    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString text = itemText(index);
        if (!text.isEmpty())
            UiGuard::run([&] { setDrive(text.at(0).toLatin1()); });
    });
}

void DriveComboBox::setDrive(char c)
{
    // After a pick the highlight has already moved but drive_ has not: going from c to d compares
    // 'd' with 'c' and goes on. With nothing highlighted, even the same letter goes through.
    if (currentIndex() >= 0 && ascii::lower(c) == drive_)
        return;
    if (c == 0) {
        drive_ = 0;
        setCurrentIndex(-1);
    } else {
        drive_ = ascii::lower(c);
        for (int i = 0; i < count(); ++i) {
            const QString text = itemText(i);
            if (text.size() >= 2 && text.at(0).toLower().toLatin1() == drive_ && text.at(1) == QLatin1Char(':')) {
                setCurrentIndex(i);
                break;
            }
        }
    }
    SlotError::raiseAfter([this] { emit driveChanged(); });
}

std::string DriveComboBox::entryText(const DriveInfo& d)
{
    std::string text(1, ascii::lower(d.letter));
    text += ':';
    // Gives "a:" for a removable drive, "n: \\srv\share" for a named network drive and "c:
    // [system]" for a fixed one labelled SYSTEM; a network drive without a name takes the label
    // form too.
    switch (d.type) {
    case DriveType::Removable: return text;
    case DriveType::Network:
        if (!d.networkName.empty())
            return text + " " + ascii::lowered(d.networkName);
        break;
    default: break;
    }
    return text + " [" + ascii::lowered(d.label) + "]";
}

}  // namespace stampwell
