// The file list's model answers for its indexes exactly as a list model
// does: the list view asks it for one per row at every layout.
#include <QApplication>
#include <QTest>

#include "navigation/FileListModel.h"
#include "platform/NameBlock.h"

using namespace stampwell;

class FileListModelTest : public QObject {
    Q_OBJECT

private slots:
    void indexIsTheListModelsIndex_data();
    void indexIsTheListModelsIndex();
};

void FileListModelTest::indexIsTheListModelsIndex_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("underARow");
    QTest::addColumn<bool>("valid");

    QTest::newRow("first row") << 3 << 0 << 0 << false << true;
    QTest::newRow("last row") << 3 << 2 << 0 << false << true;
    QTest::newRow("past the last row") << 3 << 3 << 0 << false << false;
    QTest::newRow("negative row") << 3 << -1 << 0 << false << false;
    QTest::newRow("second column") << 3 << 1 << 1 << false << false;
    QTest::newRow("negative column") << 3 << 1 << -1 << false << false;
    QTest::newRow("under a row") << 3 << 0 << 0 << true << false;
    QTest::newRow("no rows") << 0 << 0 << 0 << false << false;
}

void FileListModelTest::indexIsTheListModelsIndex()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, underARow);
    QFETCH(bool, valid);

    FileListModel model;
    std::vector<std::string> names;
    for (int i = 0; i < rows; ++i)
        names.push_back(std::string(1, 'f').append(std::to_string(i)));  // GCC 12 misreads "f" + s
    // NameBlock::of sets the rows in the order given: nothing to sort.
    model.setNames(NameBlock::of(names), [](NameBlock&) {});
    QCOMPARE(model.rowCount(), rows);

    const QModelIndex parent = underARow ? model.index(0, 0) : QModelIndex();
    const QModelIndex index = model.index(row, column, parent);
    QCOMPARE(index.isValid(), valid);
    QCOMPARE(index, model.QAbstractListModel::index(row, column, parent));
    if (valid) {
        QCOMPARE(index.row(), row);
        QCOMPARE(index.column(), column);
        QCOMPARE(index.model(), &model);
        QCOMPARE(index.data().toString(), QString::fromStdString(names[static_cast<std::size_t>(row)]));
    }
}

QTEST_MAIN(FileListModelTest)
#include "FileListModelTest.moc"
