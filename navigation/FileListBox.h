#pragma once

#include <QListView>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Folders.h"

namespace stampwell {

class FileListModel;

// The file list: the normal files of one folder, multi-select, with a caret
// that may stand on an unselected row. Every update makes its folder the
// process's current folder first, so its bare names resolve against it.
class FileListBox : public QListView {
    Q_OBJECT

public:
    FileListBox(Folders& folders, QWidget* parent = nullptr);

    // The folder in system form ("C:\a"); "" when it has none.
    std::string folder() const;
    const FolderPath& folderPath() const { return folder_; }
    int count() const;
    // The bare name of a row; std::out_of_range for a row that is not there.
    std::string name(int row) const;
    // The same bytes in place, valid until the rows change.
    std::string_view nameView(int row) const;
    bool isSelected(int row) const;
    // The selection as runs of rows (first, last), in no set order, maybe
    // overlapping; as many as the selection has ranges.
    std::vector<std::pair<int, int>> selectedRanges() const;
    // The caret's row, selected or not; -1 when there is none.
    int caretIndex() const;
    void setCaretIndex(int row);
    void setSelected(int row, bool selected);

    // Re-reads the folder (not QWidget::update, which only repaints).
    // Raises InOutError when it cannot be made current or listed; the rows,
    // the selection, the caret, the place scrolled to and the folder then
    // stay, and so does the process's current folder. The old rows are
    // handed to the listing once the folder can be read; a read that fails
    // midway (an input/output error, a want of memory) gives them back.
    void updateList();
    // Deleted, so that a call meant for the re-read cannot compile into a
    // mere repaint; repaint through viewport()->update().
    using QListView::update;
    void update() = delete;
    // Shows another folder from the entries its change of folder has
    // already read and made current; nothing when it is the list's folder.
    void showFolder(const FolderPath& folder, NameBlock files);
    // The files of the list's folder, read with the folder list when the
    // window was made: the list's first read takes its rows from them
    // instead of reading the folder again. Nothing when the list has read
    // already or shows another folder.
    void takeFirstListing(const FolderPath& folder, NameBlock files);

signals:
    // Change notification: the end of every update, and every caret move to
    // another row than the last reported one. An error a slot keeps through
    // SlotError::carry is raised again by whatever caused the change.
    void changed();
    // The right button was released over the list, at this global position.
    void popupRequested(const QPoint& at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;

private:
    // What the rows showed besides themselves.
    struct Shown {
        std::vector<std::pair<int, int>> selection;
        int caret = -1;
        int scrolled = 0;
    };
    Shown shown() const;
    // Shows rows given back by a listing that failed, as they were shown.
    void restore(NameBlock rows, const Shown& shown);
    void firstRead();
    void notifyChange();
    // Shows the files as the rows; `sorted` when they are in order already.
    void fill(NameBlock files, bool sorted = false);

    Folders& folders_;
    FileListModel* model_;
    FolderPath folder_;
    int lastReported_ = -1;
    bool filling_ = false;
    bool shownOnce_ = false;
    std::optional<NameBlock> firstListing_;
    // The collation rule the rows were last sorted under.
    std::string sortedBy_;
};

}  // namespace stampwell
