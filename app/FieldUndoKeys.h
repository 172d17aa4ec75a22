#pragma once

#include <QObject>

namespace stampwell {

// Keeps Ctrl+Z (and the platform's other undo keys) for a text field that
// has the focus: its own undo, not the window's "Undo Last Run". Whether a
// field takes the key is asked before the window's shortcuts; a field that
// would not claim it (a read-only one) claims it all the same.
class FieldUndoKeys : public QObject {
public:
    explicit FieldUndoKeys(QObject* parent);
    // Installs it on a field.
    void keepFor(QObject* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace stampwell
