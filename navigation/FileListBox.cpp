#include "navigation/FileListBox.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "navigation/BusyPointer.h"
#include "navigation/FileListModel.h"
#include "navigation/FileRows.h"
#include "navigation/ListRowDelegate.h"
#include "navigation/QueuedCalls.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"
#include "platform/SystemPath.h"

namespace stampwell {

FileListBox::FileListBox(Folders& folders, QWidget* parent)
    : QListView(parent), folders_(folders), model_(new FileListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ListRowDelegate(16, 6, this));
    setIconSize(QSize(16, 15));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    folder_ = folders_.currentFolderPath();
}

std::string FileListBox::folder() const
{
    return folder_.drive ? SystemPath::join(folder_.drive, folder_.names) : std::string();
}

int FileListBox::count() const
{
    return model_->count();
}

std::string FileListBox::name(int row) const
{
    return std::string(model_->name(row));
}

std::string_view FileListBox::nameView(int row) const
{
    return model_->name(row);
}

bool FileListBox::isSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

std::vector<std::pair<int, int>> FileListBox::selectedRanges() const
{
    std::vector<std::pair<int, int>> out;
    const QItemSelection selection = selectionModel()->selection();
    out.reserve(static_cast<std::size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection)
        if (range.isValid())
            out.emplace_back(range.top(), range.bottom());
    return out;
}

int FileListBox::caretIndex() const
{
    const QModelIndex current = selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileListBox::setCaretIndex(int row)
{
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::NoUpdate);
}

void FileListBox::setSelected(int row, bool selected)
{
    selectionModel()->select(model_->index(row),
                             selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FileListBox::updateList()
{
    // Busy from the start: the listing is the long part.
    BusyPointer busy;
    firstListing_.reset();
    FolderListing listing;
    // Once the folder can be read the rows' block is handed to the listing,
    // which reads the names again into it: while the folder gives the names
    // it gave last time none is stored again, and given just those, under
    // the same order, the rows stand. A listing that fails midway gives the
    // block back as it was (NameBlock::abandonReread), and the rows are
    // shown as before. Rows sorted under another rule are read anew, and
    // kept beside the listing until it is whole.
    const std::string rule = FileRows::userSortRule();
    const Shown before = shown();
    bool handedOver = false;
    std::optional<NameBlock> otherOrder;
    const int code = folders_.enterAndList(folder_, listing, Listed::Files, [&] {
        handedOver = true;
        filling_ = true;
        NameBlock earlier = model_->takeNames();
        filling_ = false;
        if (rule == sortedBy_) {
            listing.files = std::move(earlier);
            listing.files.beginReread();
        } else {
            otherOrder = std::move(earlier);
        }
    });
    if (code) {
        if (handedOver)
            restore(otherOrder ? std::move(*otherOrder) : std::move(listing.files), before);
        throw InOutError(code);
    }
    otherOrder.reset();
    const bool unchanged = listing.files.endReread();
    fill(std::move(listing.files), unchanged);
}

FileListBox::Shown FileListBox::shown() const
{
    return {selectedRanges(), caretIndex(), verticalScrollBar()->value()};
}

void FileListBox::restore(NameBlock rows, const Shown& shown)
{
    filling_ = true;
    try {
        model_->setNames(std::move(rows), [](NameBlock&) {});
        if (isVisible())
            executeDelayedItemsLayout();
        QItemSelection selection;
        for (const auto& [first, last] : shown.selection)
            if (first >= 0 && last < model_->count())
                selection.select(model_->index(first), model_->index(last));
        selectionModel()->select(selection, QItemSelectionModel::Select);
        if (shown.caret >= 0 && shown.caret < model_->count())
            selectionModel()->setCurrentIndex(model_->index(shown.caret), QItemSelectionModel::NoUpdate);
        verticalScrollBar()->setValue(shown.scrolled);
    } catch (...) {
        filling_ = false;
        throw;
    }
    filling_ = false;
}

void FileListBox::showFolder(const FolderPath& folder, NameBlock files)
{
    if (folder == folder_)
        return;
    firstListing_.reset();
    folder_ = folder;
    fill(std::move(files));
}

void FileListBox::takeFirstListing(const FolderPath& folder, NameBlock files)
{
    if (!shownOnce_ && folder == folder_)
        firstListing_ = std::move(files);
}

void FileListBox::firstRead()
{
    if (!firstListing_) {
        updateList();
        return;
    }
    // The folder list entered this folder and read it for both lists when
    // the window was made; nothing has entered another folder since.
    BusyPointer busy;
    NameBlock files = std::move(*firstListing_);
    firstListing_.reset();
    fill(std::move(files));
}

void FileListBox::fill(NameBlock files, bool sorted)
{
    filling_ = true;
    try {
        // Rows in order already keep the rule they were sorted under.
        const auto sort = [this, sorted](NameBlock& names) {
            if (sorted)
                return;
            sortedBy_.clear();
            FileRows::sortFiles(names);
            sortedBy_ = FileRows::userSortRule();
        };
        model_->setNames(std::move(files), sort);
    } catch (...) {
        filling_ = false;
        throw;
    }
    // The caret below makes a shown list lay its rows out at once. Laid out
    // first, while no index of the new rows is kept, each row's check for
    // being hidden finds nothing to look up.
    if (isVisible())
        executeDelayedItemsLayout();
    // As a freshly filled list box: caret on the first row, nothing selected.
    if (model_->count() > 0)
        selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
    filling_ = false;
    notifyChange();
}

void FileListBox::notifyChange()
{
    lastReported_ = caretIndex();
    SlotError::raiseAfter([this] { emit changed(); });
}

void FileListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    // A caret move comes from the toolkit, with no caller to take an error
    // back: it goes to the default handler here.
    if (!filling_ && (current.isValid() ? current.row() : -1) != lastReported_)
        UiGuard::run([this] { notifyChange(); });
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // The list reads its folder once it is on the screen, after the show:
    // an error box opened inside the show would run its own event loop
    // there.
    if (!shownOnce_) {
        shownOnce_ = true;
        QueuedCalls::post(this, [this] { UiGuard::run([this] { firstRead(); }); });
    }
}

void FileListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // The rows are one column of equal height, so the rows a rectangle
    // covers (a Shift-click, a drag) are one range from its top row to its
    // bottom row: found by position, not by visiting every row between, which
    // a Shift-click over a million rows would do.
    const QRect r = rect.normalized();
    const QRect column = visualRect(model_->index(0));
    if (model_->count() > 0 && column.isValid() && r.right() >= column.left() && r.left() <= column.right()) {
        const int x = column.left();
        const QModelIndex top = indexAt(QPoint(x, r.top()));
        const QModelIndex bottom = indexAt(QPoint(x, r.bottom()));
        if (top.isValid() && bottom.isValid()) {
            selectionModel()->select(QItemSelection(top, bottom), command);
            return;
        }
    }
    QListView::setSelection(rect, command);
}

void FileListBox::mousePressEvent(QMouseEvent* event)
{
    // The right button must leave the selection as it is: the pop-up acts on
    // the rows the user selected.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

}  // namespace stampwell
