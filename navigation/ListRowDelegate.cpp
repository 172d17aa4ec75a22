/*
 * Paints a list row in layers: the style's item panel, then the glyph, the text and, on the
 * focused row, a focus frame. Glyph and text are placed by hand from the row's rectangle, the
 * model's indent and the gap. A model that gives no indent gets 0, as an invalid variant converts
 * to 0.
 */
#include "navigation/ListRowDelegate.h"

#include <QApplication>
#include <QPainter>

namespace stampwell {

ListRowDelegate::ListRowDelegate(int rowHeight, int textGap, QObject* parent)
    : QStyledItemDelegate(parent), rowHeight_(rowHeight), textGap_(textGap)
{}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    return QSize(s.width() + index.data(IndentRole).toInt(), rowHeight_);
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();

    const int indent = index.data(IndentRole).toInt();
    // Background and selection highlight over the text part only, as the old
    // list boxes drew them.
    const QIcon icon = opt.icon;
    // Icon and text are copied out before the option is emptied, since the panel is drawn without
    // them and both are painted below.
    const QString text = opt.text;
    opt.icon = QIcon();
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QSize glyph(16, 15);
    const QRect r = option.rect;
    const QRect glyphRect(r.left() + indent, r.top() + (r.height() - glyph.height()) / 2, glyph.width(),
                          glyph.height());
    icon.paint(painter, glyphRect, Qt::AlignCenter,
               (opt.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);

    // QRect::right() is the last pixel inside, hence the + 1. With a row from 0 to 199, indent 20
    // and gap 4, the glyph spans 20 to 35 and the text 40 to 199, 160 pixels wide.
    const QRect textRect(glyphRect.right() + 1 + textGap_, r.top(), r.right() - glyphRect.right() - textGap_,
                         r.height());
    const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    // The view's painter goes on to other rows, so pen and font are put back.
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(role));
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    painter->restore();

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = r;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

}  // namespace stampwell
