/*
 * Keeps a column of radio buttons whose ids in the button group are their positions in the item
 * list, so checkedId() serves as the item index. Each toggle moves the Tab stop to the button now
 * checked.
 */
#include "app/RadioGroup.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace stampwell {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 4, 4);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        group_->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch();
    setFocusPolicy(Qt::NoFocus);
    connect(group_, &QButtonGroup::idToggled, this, [this] { updateTabStop(); });
    // No toggle has happened yet, so the first button gets the stop here.
    updateTabStop();
}

void RadioGroup::updateTabStop()
{
    QAbstractButton* stop = group_->checkedButton() ? group_->checkedButton() : group_->button(0);
    for (QAbstractButton* b : group_->buttons())
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group keeps its checked button checked, so exclusivity is lifted while an
        // index without a button, such as -1, clears the choice.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

}  // namespace stampwell
