#include "navigation/DirectoryListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "navigation/BusyPointer.h"
#include "navigation/DisplayText.h"
#include "navigation/FileListBox.h"
#include "navigation/FileRows.h"
#include "navigation/Glyphs.h"
#include "navigation/ListRowDelegate.h"
#include "navigation/SlotError.h"
#include "navigation/UiGuard.h"
#include "platform/Ascii.h"
#include "platform/ErrorCodes.h"
#include "platform/SystemPath.h"

namespace stampwell {

namespace {

// The last element of a path text: what follows its last separator or its
// drive colon.
std::string lastElement(const std::string& path)
{
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

DirectoryListBox::DirectoryListBox(Folders& folders, Drives& drives, QWidget* parent)
    : QListWidget(parent), folders_(folders), drives_(drives)
{
    setItemDelegate(new ListRowDelegate(16, 4, this));
    setIconSize(QSize(16, 15));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    current_ = folders_.currentFolderPath();
    // The list is built when it is made. A folder that cannot be listed
    // shows its chain alone and no sub-folders; the error is not raised
    // here but by the file list's first read, once the window is shown.
    // One read serves the file list's first read as well.
    FolderListing listing;
    if (current_.drive && folders_.enterAndList(current_, listing, Listed::Both) == syserr::Success)
        startFiles_ = std::move(listing.files);
    else
        listing = FolderListing{};
    rebuild(listing.folders);
}

void DirectoryListBox::setFileList(FileListBox* fileList)
{
    fileList_ = fileList;
    if (fileList_ && startFiles_)
        fileList_->takeFirstListing(current_, std::move(*startFiles_));
    startFiles_.reset();
}

std::string DirectoryListBox::currentFolder() const
{
    return current_.drive ? SystemPath::join(current_.drive, current_.names) : std::string();
}

void DirectoryListBox::setFolder(const std::string& path)
{
    if (path.empty())
        return;
    if (current_.drive && FileRows::sameFolder(path, currentFolder(), drives_.volumeFlagsOf(current_).caseSensitive))
        return;

    std::string target = path;
    const std::string last = lastElement(path);
    if (!last.empty() && last != "." && last != "..") {
        bool drop = last.find_first_of("*?") != std::string::npos;
        std::uint32_t attributes = 0;
        if (!drop && folders_.attributes(path, attributes) == 0 && !(attributes & attr::Directory))
            drop = true;
        if (drop) {
            target = path.substr(0, path.size() - last.size());
            if (target.empty())
                target.assign(1, '.');
        }
    }

    FolderPath folder;
    if (const int code = folders_.resolveFolder(target, folder))
        throw InOutError(code);
    setFolderPath(folder);
}

void DirectoryListBox::setFolderPath(const FolderPath& folder)
{
    if (folder == current_)
        return;
    // Busy for the whole change: reading the folder is the long part.
    BusyPointer busy;
    // One read serves both lists; nothing is shown before it succeeded.
    FolderListing listing;
    if (const int code = folders_.enterAndList(folder, listing, fileList_ ? Listed::Both : Listed::Folders))
        throw InOutError(code);
    current_ = folder;
    startFiles_.reset();
    rebuild(listing.folders);
    if (fileList_)
        fileList_->showFolder(current_, std::move(listing.files));
    SlotError::raiseAfter([this] { emit folderChanged(); });
}

void DirectoryListBox::setDrive(char letter)
{
    if (current_.drive && ascii::lower(letter) == current_.drive)
        return;
    setFolder(std::string(1, letter) + ":");
}

FolderPath DirectoryListBox::entryFolder(int row) const
{
    if (row < 0 || row >= static_cast<int>(rowFolders_.size()))
        return {};
    return rowFolders_[static_cast<std::size_t>(row)];
}

void DirectoryListBox::enterEntry(int row)
{
    const FolderPath folder = entryFolder(row);
    if (folder.drive)
        setFolderPath(folder);
}

void DirectoryListBox::rebuild(const std::vector<std::string>& folders)
{
    clear();
    rowFolders_.clear();
    if (!current_.drive)
        return;

    // Chain: "c:\" then each folder on the way to the current one.
    FolderPath step{current_.drive, {}};
    const std::size_t depth = current_.names.size();
    for (std::size_t i = 0; i <= depth; ++i) {
        if (i > 0)
            step.names.push_back(current_.names[i - 1]);
        const std::string text = i == 0 ? std::string(1, current_.drive) + ":\\" : current_.names[i - 1];
        auto* it = new QListWidgetItem(i == depth ? Glyphs::currentFolder() : Glyphs::openFolder(),
                                       DisplayText::fromBytes(text));
        it->setData(ListRowDelegate::IndentRole, 4 * static_cast<int>(i) + 2);
        addItem(it);
        rowFolders_.push_back(step);
    }
    const int currentRow = count() - 1;

    // The system form has one backslash per name, and one at the root.
    const int backslashes = depth == 0 ? 1 : static_cast<int>(depth);
    const QIcon closed = Glyphs::closedFolder();
    for (const std::string& name : FileRows::sortedFolders(folders)) {
        auto* it = new QListWidgetItem(closed, DisplayText::fromBytes(name));
        it->setData(ListRowDelegate::IndentRole, 4 * backslashes + 6);
        addItem(it);
        FolderPath sub = current_;
        sub.names.push_back(name);
        rowFolders_.push_back(std::move(sub));
    }
    setCurrentRow(currentRow);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int row = currentRow();
        UiGuard::run([&] { enterEntry(row); });
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            const int row = index.row();
            UiGuard::run([&] { enterEntry(row); });
            event->accept();
            return;
        }
    }
    QListWidget::mouseDoubleClickEvent(event);
}

}  // namespace stampwell
