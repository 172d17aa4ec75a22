/*
 * Gives combo boxes an accessibility interface that answers name, value, children, state and
 * actions from the live widget. install() registers comboBoxes() as a factory, which Qt calls when
 * a box's interface is first asked for. The object it returns keeps no state of its own and reads
 * the widget through box(). What is not special to a combo box goes on to QAccessibleWidget.
 */
#include "navigation/ComboBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace stampwell {

namespace {

// Every combo box: one without a name is read by its text, as before, and
// a name given after its interface was made counts all the same.
QAccessibleInterface* comboBoxes(const QString& key, QObject* object)
{
    // Qt tries the class names from the object's own class up through its bases, so this exact
    // match also catches subclasses such as DriveComboBox.
    if (key != QLatin1String("QComboBox"))
        return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new ComboBoxAccessible(box) : nullptr;
}

}  // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

void ComboBoxAccessible::install()
{
    // A function-local static runs its initialiser once, even with concurrent callers, so the
    // factory is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&comboBoxes);
        return true;
    }();
    static_cast<void>(installed);
}

QComboBox* ComboBoxAccessible::box() const
{
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        if (!box()->accessibleName().isEmpty())
            return box()->accessibleName();
        // An unnamed box showing "c:" answers "c:" to both Name and Value.
        [[fallthrough]];
    case QAccessible::Value:
        return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText();
    default: return QAccessibleWidget::text(t);
    }
}

// As the toolkit's: the drop-down list first, then the edit field.
int ComboBoxAccessible::childCount() const
{
    return box()->view() ? (box()->isEditable() && box()->lineEdit() ? 2 : 1) : 0;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    if (index == 0 && box()->view())
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable() && box()->lineEdit())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // Compares the underlying objects, as the caller's interface may be another instance for the
    // same widget. The order is that of child(): 0 the list, 1 the edit field.
    for (int i = 0; i < childCount(); ++i)
        if (this->child(i) && this->child(i)->object() == child->object())
            return i;
    return -1;
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = box()->view() && box()->view()->isVisible();
    s.editable = box()->isEditable();
    return s;
}

QStringList ComboBoxAccessible::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void ComboBoxAccessible::doAction(const QString& actionName)
{
    // Both names do the same toggle, so a second press closes the open list; the return keeps the
    // base class from handling them too.
    if (actionName == showMenuAction() || actionName == pressAction()) {
        if (box()->view() && box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == showMenuAction() || actionName == pressAction())
        return {};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

}  // namespace stampwell
