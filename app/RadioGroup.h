#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace stampwell {

// A captioned group of radio buttons in one column with an item index,
// -1 when no item is checked. The group is one stop for the Tab key: its
// checked button, or its first one while none is checked; the arrow keys
// move between the buttons. The box itself never takes the focus.
class RadioGroup : public QGroupBox {
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;
    // Checks item `index` visibly and unchecks the one checked before.
    void setItemIndex(int index);
    QAbstractButton* button(int index) const { return group_->button(index); }

private:
    void updateTabStop();

    QButtonGroup* group_;
};

}  // namespace stampwell
