#include "navigation/FileListBox.h"

#include <QMouseEvent>

#include "navigation/BusyPointer.h"
#include "navigation/FileListModel.h"
#include "navigation/FileRows.h"
#include "navigation/ListRowDelegate.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"
#include "platform/SystemPath.h"

namespace stampwell {

FileListBox::FileListBox(Platform& platform, QWidget* parent)
    : QListView(parent), platform_(platform), model_(new FileListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ListRowDelegate(16, 6, this));
    setIconSize(QSize(16, 15));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    folder_ = platform_.currentFolderPath();
}

std::string FileListBox::folder() const
{
    return folder_.drive ? SystemPath::join(folder_.drive, folder_.names) : std::string();
}

int FileListBox::count() const
{
    return model_->count();
}

const std::string& FileListBox::name(int row) const
{
    return model_->name(row);
}

bool FileListBox::isSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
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
    std::vector<FolderEntry> entries;
    if (const int code = platform_.enterAndList(folder_, entries))
        throw InOutError(code);
    fill(FileRows::listedFiles(entries));
}

void FileListBox::showFolder(const FolderPath& folder, const std::vector<FolderEntry>& entries)
{
    if (folder == folder_)
        return;
    folder_ = folder;
    fill(FileRows::listedFiles(entries));
}

void FileListBox::fill(std::vector<std::string> names)
{
    filling_ = true;
    model_->setNames(std::move(names));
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
        QMetaObject::invokeMethod(
            this, [this] { UiGuard::run([this] { updateList(); }); }, Qt::QueuedConnection);
    }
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
