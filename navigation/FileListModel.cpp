#include "navigation/FileListModel.h"

#include "navigation/FileRows.h"
#include "navigation/Glyphs.h"

namespace stampwell {

FileListModel::FileListModel(QObject* parent)
    : QAbstractListModel(parent), fileIcon_(Glyphs::file()), executableIcon_(Glyphs::executable())
{
}

void FileListModel::setNames(std::vector<std::string> names)
{
    beginResetModel();
    names_ = std::move(names);
    executable_.assign(names_.size(), false);
    for (std::size_t i = 0; i < names_.size(); ++i)
        executable_[i] = FileRows::isExecutableName(names_[i]);
    endResetModel();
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
    case Qt::AccessibleTextRole:
        return displayText(names_[row]);
    case Qt::DecorationRole:
        return executable_[row] ? executableIcon_ : fileIcon_;
    default:
        return {};
    }
}

QString FileListModel::displayText(const std::string& name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace stampwell
