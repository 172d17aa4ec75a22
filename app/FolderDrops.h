#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

class QMimeData;
class QUrl;
class QWidget;

namespace stampwell {

// Takes a folder or a file dragged onto a window from a file manager: a
// drop anywhere on the window, on its text fields too, hands the Linux path
// of the first item dropped to `dropped`, once the drop is over. Names are
// bytes: the path is taken from the address's percent-encoding, so a name
// that is not UTF-8 comes through as it is. A drag of anything else (text)
// goes to the control under the pointer as before.
class FolderDrops : public QObject {
public:
    FolderDrops(QWidget* window, std::function<void(const std::string& linuxPath)> dropped);

    // The path of the first local file or folder the data names, if any.
    static std::optional<std::string> localPath(const QMimeData* data);
    // The path a file:// address names, if it is a local one; its bytes as
    // the address encodes them.
    static std::optional<std::string> localPath(const QUrl& url);
    // The same for an address given as bytes (a command line's), which may
    // hold bytes that are not UTF-8.
    static std::optional<std::string> localPath(const std::string& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> dropped_;
};

}  // namespace stampwell
