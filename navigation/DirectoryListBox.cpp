#include "navigation/DirectoryListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "navigation/FileListBox.h"
#include "navigation/FileRows.h"
#include "navigation/Glyphs.h"
#include "navigation/ListRowDelegate.h"
#include "navigation/UiGuard.h"
#include "platform/ErrorCodes.h"
#include "platform/SystemPath.h"

namespace stampwell {

namespace {

constexpr int PathRole = Qt::UserRole + 2;

QString shown(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The last element of a path text: what follows its last separator or its
// drive colon.
std::string lastElement(const std::string& path)
{
    const auto cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

DirectoryListBox::DirectoryListBox(Platform& platform, QWidget* parent)
    : QListWidget(parent), platform_(platform)
{
    setItemDelegate(new ListRowDelegate(16, 4, this));
    setIconSize(QSize(16, 15));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    current_ = platform_.currentFolder();
    rebuild();
}

void DirectoryListBox::setFolder(const std::string& path)
{
    if (path.empty())
        return;
    if (FileRows::sameFolder(path, current_, platform_.volumeFlags(current_).caseSensitive))
        return;

    std::string target = path;
    const std::string last = lastElement(path);
    if (!last.empty() && last != "." && last != "..") {
        bool drop = last.find_first_of("*?") != std::string::npos;
        std::uint32_t attributes = 0;
        if (!drop && platform_.attributes(path, attributes) == 0 && !(attributes & attr::Directory))
            drop = true;
        if (drop) {
            target = path.substr(0, path.size() - last.size());
            if (target.empty())
                target = ".";
        }
    }

    if (const int code = platform_.setCurrentFolder(target))
        throw InOutError(code);
    current_ = platform_.currentFolder();
    rebuild();
    if (fileList_)
        fileList_->setFolder(current_);
    if (onChange)
        onChange();
}

void DirectoryListBox::setDrive(char letter)
{
    if (!current_.empty() && SystemPath::lower(letter) == SystemPath::lower(current_[0]))
        return;
    setFolder(std::string(1, letter) + ":");
}

std::string DirectoryListBox::entryPath(int row) const
{
    const QListWidgetItem* it = item(row);
    if (!it)
        return {};
    return it->data(PathRole).toByteArray().toStdString();
}

void DirectoryListBox::enterEntry(int row)
{
    const std::string path = entryPath(row);
    if (!path.empty())
        setFolder(path);
}

void DirectoryListBox::rebuild()
{
    clear();
    // Chain: "C:\" then each folder on the way to the current one.
    std::vector<std::pair<std::string, std::string>> chain;  // text, path
    const std::string root = current_.substr(0, 3);  // "C:\"
    std::string rootText = root;
    if (!rootText.empty())
        rootText[0] = SystemPath::lower(rootText[0]);
    chain.emplace_back(rootText, root);
    std::string path = root;
    std::size_t pos = 3;
    while (pos < current_.size()) {
        std::size_t next = current_.find('\\', pos);
        if (next == std::string::npos)
            next = current_.size();
        const std::string part = current_.substr(pos, next - pos);
        path = current_.substr(0, next);
        chain.emplace_back(part, path);
        pos = next + 1;
    }

    for (std::size_t i = 0; i < chain.size(); ++i) {
        const bool last = i + 1 == chain.size();
        auto* it = new QListWidgetItem(last ? Glyphs::currentFolder() : Glyphs::openFolder(), shown(chain[i].first));
        it->setData(ListRowDelegate::IndentRole, 4 * static_cast<int>(i) + 2);
        it->setData(PathRole, QByteArray::fromStdString(chain[i].second));
        addItem(it);
    }
    const int currentRow = count() - 1;

    std::vector<FolderEntry> entries;
    platform_.listCurrentFolder(entries);
    const int depth = static_cast<int>(std::count(current_.begin(), current_.end(), '\\'));
    const std::string prefix = current_.back() == '\\' ? current_ : current_ + "\\";
    const QIcon closed = Glyphs::closedFolder();
    for (const std::string& name : FileRows::listedFolders(entries)) {
        auto* it = new QListWidgetItem(closed, shown(name));
        it->setData(ListRowDelegate::IndentRole, 4 * depth + 6);
        it->setData(PathRole, QByteArray::fromStdString(prefix + name));
        addItem(it);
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
