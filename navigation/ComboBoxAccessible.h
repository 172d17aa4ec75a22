#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace stampwell {

// What a screen reader reads of a combo box: its accessible name where it
// has one, and its text as the value. On Linux the toolkit's own
// interface names every combo box by its text (the drive picker is read as
// "c: []", the path box as the path), whatever name it was given; this one
// keeps the rest of what the toolkit offers: the list as a child (and the
// edit field of an editable one), the states of a list that drops down, and
// the action that opens it.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box);

    // From now on, every combo box gets this interface (one without a
    // name is read by its text, as before). Once is enough; later calls do
    // nothing. Before the combo boxes are made: an interface once made is
    // kept.
    static void install();

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* box() const;
};

}  // namespace stampwell
