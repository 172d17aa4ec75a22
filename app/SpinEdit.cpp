/*
 * Holds the number only as text in the line edit: value() parses it on each call, while setValue()
 * and stepping write it back. Key presses are filtered before the base class sees them, and
 * validate() accepts everything, so an out-of-range number can stand until a step or the loss of
 * focus confines it.
 */
#include "app/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>

namespace stampwell {

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum)
{
    lineEdit()->setText(QString::number(minimum));
}

int SpinEdit::valueOfText(const QString& text, int minimum)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return minimum;
    int i = 0;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
        ++i;
    if (i == t.size())
        return minimum;
    for (int k = i; k < t.size(); ++k)
        if (t.at(k) < QLatin1Char('0') || t.at(k) > QLatin1Char('9'))
            return minimum;
    bool ok = false;
    // Digits alone may still overflow: 99999999999 clears ok and reads as the minimum, not the
    // maximum.
    const int v = t.toInt(&ok);
    return ok ? v : minimum;
}

int SpinEdit::value() const
{
    return valueOfText(lineEdit()->text(), minimum_);
}

void SpinEdit::setValue(int v)
{
    lineEdit()->setText(QString::number(v));
}

int SpinEdit::confined(long long v) const
{
    // std::clamp needs minimum_ <= maximum_; the result then fits an int because both bounds do.
    return static_cast<int>(std::clamp<long long>(v, minimum_, maximum_));
}

void SpinEdit::stepBy(int steps)
{
    // Summed in 64 bits, so a step up from 2147483647 cannot overflow. With 0..59, a typed 75
    // stepped down gives 74, then 59.
    setValue(confined(static_cast<long long>(value()) + steps));
    selectAll();
}

QValidator::State SpinEdit::validate(QString&, int&) const
{
    // Typing is filtered key by key; pasted text is taken as it is and read
    // by the reading rule.
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return isEnabled() ? (StepUpEnabled | StepDownEnabled) : StepNone;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QApplication::beep();
        event->accept();
        return;
    }
    // Backspace and the arrow keys carry no printable text, and Ctrl or Alt shortcuts are exempt,
    // so these go on to the base class.
    if (text.size() == 1 && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        const QString decimal = QLocale().decimalPoint();
        const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
            || c == QLatin1Char('-') || decimal.contains(c);
        if (!allowed) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Only an integer outside the range is replaced; a text that is no
    // integer reads as the minimum, which is in range, and stays as typed.
    const int v = value();
    if (v != confined(v))
        setValue(confined(v));
    QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace stampwell
