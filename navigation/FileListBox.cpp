#include "navigation/FileListBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>

#include "navigation/FileListModel.h"
#include "navigation/FileRows.h"
#include "navigation/ListRowDelegate.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"

namespace stampwell {

namespace {

// Shows the busy pointer for long listings and always gives the old one back.
class BusyPointer {
public:
    void show()
    {
        if (!shown_) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            shown_ = true;
        }
    }
    ~BusyPointer()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool shown_ = false;
};

}  // namespace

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
    folder_ = platform_.currentFolder();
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

void FileListBox::update()
{
    if (const int code = platform_.setCurrentFolder(folder_))
        throw InOutError(code);

    std::vector<FolderEntry> entries;
    std::vector<std::string> names;
    {
        BusyPointer busy;
        const int code = platform_.listCurrentFolder(entries);
        if (entries.size() > 100)
            busy.show();
        if (code)
            throw InOutError(code);
        names = FileRows::listedFiles(entries);
    }

    filling_ = true;
    model_->setNames(std::move(names));
    // As a freshly filled list box: caret on the first row, nothing selected.
    if (model_->count() > 0)
        selectionModel()->setCurrentIndex(model_->index(0), QItemSelectionModel::NoUpdate);
    filling_ = false;
    notifyChange();
}

void FileListBox::setFolder(const std::string& path)
{
    // Where names are case-sensitive, "Photos" and "photos" are two folders.
    if (FileRows::sameFolder(path, folder_, platform_.volumeFlags(folder_).caseSensitive))
        return;
    // A relative path counts from the old folder, when it still exists.
    platform_.setCurrentFolder(folder_);
    if (const int code = platform_.setCurrentFolder(path))
        throw InOutError(code);
    folder_ = platform_.currentFolder();
    update();
}

void FileListBox::notifyChange()
{
    lastReported_ = caretIndex();
    if (onChange)
        onChange();
}

void FileListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    if (!filling_ && (current.isValid() ? current.row() : -1) != lastReported_)
        notifyChange();
}

void FileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // The list reads its folder when it first appears on the screen.
    if (!shownOnce_) {
        shownOnce_ = true;
        UiGuard::run([this] { update(); });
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
        if (onPopup)
            onPopup(event->globalPosition().toPoint());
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
