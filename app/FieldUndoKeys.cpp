#include "app/FieldUndoKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace stampwell {

FieldUndoKeys::FieldUndoKeys(QObject* parent) : QObject(parent) {}

void FieldUndoKeys::keepFor(QObject* field)
{
    // The key goes to whichever of them has the focus: the field, or the
    // line edit inside a spin box or a combo box.
    field->installEventFilter(this);
    for (QLineEdit* inner : field->findChildren<QLineEdit*>())
        inner->installEventFilter(this);
}

bool FieldUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo)) {
            // Claimed: the key goes to the field as a key press.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace stampwell
