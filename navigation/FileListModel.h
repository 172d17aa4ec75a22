#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

namespace stampwell {

// The file list's rows. Each keeps the name's bytes exactly as the folder
// gave them; the text shown is only a decoding of them.
class FileListModel : public QAbstractListModel {
public:
    explicit FileListModel(QObject* parent = nullptr);

    void setNames(std::vector<std::string> names);
    const std::string& name(int row) const { return names_.at(static_cast<std::size_t>(row)); }
    int count() const { return static_cast<int>(names_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // What a row shows for a name: UTF-8, undecodable bytes as U+FFFD.
    static QString displayText(const std::string& name);

private:
    std::vector<std::string> names_;
    std::vector<bool> executable_;
    QIcon fileIcon_;
    QIcon executableIcon_;
};

}  // namespace stampwell
