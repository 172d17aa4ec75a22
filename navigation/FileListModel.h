#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NameBlock.h"

namespace stampwell {

// The file list's rows. Each keeps the name's bytes exactly as the folder
// gave them; the text shown is only a decoding of them. The rows are one
// block of names, four bytes a row beside the names' own bytes.
class FileListModel : public QAbstractListModel {
public:
    explicit FileListModel(QObject* parent = nullptr);

    // Takes a folder's listed files as the rows, sorted by `sort`, which
    // runs once the old rows are gone: old and new are not kept side by side.
    void setNames(NameBlock names, const std::function<void(NameBlock&)>& sort);
    // Gives up the rows' block, leaving no rows: a re-read of the folder
    // can take it up again (NameBlock::beginReread).
    NameBlock takeNames();
    // The bare name of a row; std::out_of_range for a row that is not there.
    std::string_view name(int row) const;
    int count() const { return static_cast<int>(names_.size()); }

    // The list view asks for an index of every row each time it lays the
    // rows out; the base class's answer costs two virtual calls more.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    NameBlock names_;
    QIcon fileIcon_;
    QIcon executableIcon_;
};

}  // namespace stampwell
