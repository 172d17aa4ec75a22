#pragma once

#include <QListWidget>
#include <functional>
#include <string>

#include "platform/Platform.h"

namespace stampwell {

class FileListBox;

// The folder list: the chain from the drive's root to the current folder,
// then the current folder's sub-folders. Keeps its linked file list on the
// folder it shows.
class DirectoryListBox : public QListWidget {
public:
    DirectoryListBox(Platform& platform, QWidget* parent = nullptr);

    // Raised after every change of folder, once the file list has it.
    std::function<void()> onChange;

    void setFileList(FileListBox* fileList) { fileList_ = fileList; }
    const std::string& currentFolder() const { return current_; }

    // Enters a folder given as a path text. A last element that is a mask or
    // an existing file is dropped. Raises InOutError when a folder on the way
    // cannot be entered; then nothing changes.
    void setFolder(const std::string& path);
    // Moves to the current folder of drive `letter` unless it already shows
    // a folder of that drive.
    void setDrive(char letter);

    // The path that entering row `row` goes to.
    std::string entryPath(int row) const;
    // Enters row `row`, as a double-click or the Enter key does.
    void enterEntry(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();

    Platform& platform_;
    FileListBox* fileList_ = nullptr;
    std::string current_;
};

}  // namespace stampwell
