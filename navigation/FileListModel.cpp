/*
 * Serves one block of names to a list view as rows, decoding a name to text only when the view
 * asks for it. Both ways of changing the rows run inside a model reset, which makes views drop
 * their indexes, selection and current row, so a caller that wants those kept must save them
 * first.
 */
#include "navigation/FileListModel.h"

#include "navigation/DisplayText.h"
#include "navigation/FileRows.h"
#include "navigation/Glyphs.h"

#include <stdexcept>

namespace stampwell {

FileListModel::FileListModel(QObject* parent)
    : QAbstractListModel(parent), fileIcon_(Glyphs::file()), executableIcon_(Glyphs::executable())
{}

void FileListModel::setNames(NameBlock names, const std::function<void(NameBlock&)>& sort)
{
    beginResetModel();
    try {
        names_ = NameBlock();
        sort(names);
        names_ = std::move(names);
    } catch (...) {
        // The reset must be closed on failure too, or views would stay mid-reset. The old rows are
        // already gone by then, so the list is left empty.
        endResetModel();
        throw;
    }
    endResetModel();
}

NameBlock FileListModel::takeNames()
{
    beginResetModel();
    NameBlock names = std::move(names_);
    // Assigning a fresh block makes the row count zero whatever the move left behind.
    names_ = NameBlock();
    endResetModel();
    return names;
}

std::string_view FileListModel::name(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= names_.size())
        throw std::out_of_range("no such row in the file list");
    return names_.row(static_cast<std::size_t>(row));
}

QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return DisplayText::fromBytes(names_.row(row));
    case Qt::DecorationRole: return FileRows::isExecutableName(names_.row(row)) ? executableIcon_ : fileIcon_;
    default: return {};
    }
}

}  // namespace stampwell
