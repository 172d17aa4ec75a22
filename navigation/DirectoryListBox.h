#pragma once

#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/Drives.h"
#include "platform/Folders.h"

namespace stampwell {

class FileListBox;

// The folder list: the chain from the drive's root to the current folder,
// then the current folder's sub-folders. Keeps its linked file list on the
// folder it shows. Folders are held by their names' bytes; the system form
// ("C:\a\b") is only what the window shows.
class DirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    // Enters and lists folders through `folders`; `drives` tells whether a
    // folder's volume minds the case of names.
    DirectoryListBox(Folders& folders, Drives& drives, QWidget* parent = nullptr);

    // Links the file list that follows this list's folder. The files of the
    // read made with this list go to the file list's first read.
    void setFileList(FileListBox* fileList);
    // The current folder in system form; "" when none is known.
    std::string currentFolder() const;
    const FolderPath& currentFolderPath() const { return current_; }

    // Enters a folder given as a path text. A last element that is a mask or
    // an existing file is dropped. Raises InOutError when a folder on the way
    // cannot be entered; then nothing changes.
    void setFolder(const std::string& path);
    // Enters a folder and reads it once for both lists, all or nothing:
    // raises InOutError when it cannot be entered or listed, and then the
    // folder list, the file list and the process's current folder stay as
    // they were.
    void setFolderPath(const FolderPath& folder);
    // Moves to the current folder of drive `letter` unless it already shows
    // a folder of that drive.
    void setDrive(char letter);

    // The folder that entering row `row` goes to (no drive for no row).
    FolderPath entryFolder(int row) const;
    // Enters row `row`, as a double-click or the Enter key does.
    void enterEntry(int row);

signals:
    // Raised after every change of folder, once the file list has it. An
    // error a slot keeps through SlotError::carry leaves the change of
    // folder, which itself stays done.
    void folderChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild(const std::vector<std::string>& folders);

    Folders& folders_;
    Drives& drives_;
    FileListBox* fileList_ = nullptr;
    std::optional<NameBlock> startFiles_;  // the files of the first read, until linked
    FolderPath current_;
    std::vector<FolderPath> rowFolders_;  // the folder of each row
};

}  // namespace stampwell
