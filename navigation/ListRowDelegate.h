#pragma once

#include <QStyledItemDelegate>

namespace stampwell {

// Draws a list row as the old list boxes did: glyph at an indent, the text a
// few pixels right of it, rows of a fixed height.
class ListRowDelegate : public QStyledItemDelegate {
public:
    static constexpr int IndentRole = Qt::UserRole + 1;

    ListRowDelegate(int rowHeight, int textGap, QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int rowHeight_;
    int textGap_;
};

}  // namespace stampwell
