#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace stampwell {

// The window's key preview: sees every key press meant for a control of the
// window, including repeats and the drop-down lists of its controls, before
// that control does, and never consumes it.
class KeyPreview : public QObject {
public:
    using Handler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;

    KeyPreview(QWidget* window, Handler onKeyDown);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(const QWidget* widget) const;

    QWidget* window_;
    Handler onKeyDown_;
};

}  // namespace stampwell
