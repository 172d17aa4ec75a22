#pragma once

#include <QAbstractSpinBox>

namespace stampwell {

// A spin edit that reads as the old one did: its value is the integer its
// text shows, or its minimum when the text is no integer, and it is not
// confined while the user types. Stepping confines to minimum..maximum, and
// leaving the control replaces an out-of-range integer by the nearest bound.
class SpinEdit : public QAbstractSpinBox {
public:
    SpinEdit(int minimum, int maximum, QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int value() const;
    void setValue(int value);

    // The reading rule on a text; also used by tests.
    static int valueOfText(const QString& text, int minimum);
    QLineEdit* editor() const { return lineEdit(); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int confined(long long v) const;

    int minimum_;
    int maximum_;
};

}  // namespace stampwell
