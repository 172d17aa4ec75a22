#include "app/PathBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <memory>

#include "app/PathHistory.h"
#include "navigation/DisplayText.h"
#include "navigation/UiGuard.h"

namespace stampwell {

namespace {

QString shown(const std::string& bytes)
{
    return DisplayText::fromBytes(bytes);
}

std::string bytesOf(const QString& text)
{
    return text.toUtf8().toStdString();
}

QByteArray byteArrayOf(const std::string& bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

PathBox::PathBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setCompleter(nullptr);
    // A pick shows the entry decoded; its bytes are what the text stands
    // for. Connected first: the window's handler of the pick sees them.
    connect(this, &QComboBox::activated, this, [this](int index) { shownBytes_ = entryBytes(index); });
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
}

std::string PathBox::bytes() const
{
    const QString text = currentText();
    if (shownBytes_ && text == shown(*shownBytes_))
        return *shownBytes_;
    return bytesOf(text);
}

void PathBox::setBytes(const std::string& bytes)
{
    const QString text = shown(bytes);
    if (currentText() != text) {
        setEditText(text);
        if (typedHead_ && text.startsWith(*typedHead_, Qt::CaseInsensitive))
            lineEdit()->setSelection(static_cast<int>(text.size()), static_cast<int>(typedHead_->size() - text.size()));
    }
    shownBytes_ = bytes;
}

void PathBox::showFolder(const std::string& folder)
{
    if (bytes() != folder)
        setBytes(folder);
}

std::vector<std::string> PathBox::history() const
{
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        entries.push_back(entryBytes(i));
    return entries;
}

std::string PathBox::entryBytes(int index) const
{
    const QVariant data = itemData(index);
    if (data.typeId() == QMetaType::QByteArray)
        return data.toByteArray().toStdString();
    return bytesOf(itemText(index));
}

void PathBox::insertEntry(int index, const std::string& bytes)
{
    const bool wasEmpty = count() == 0;
    insertItem(index, shown(bytes), byteArrayOf(bytes));
    // The first entry of an empty box becomes the selected one and puts its
    // text into the box.
    if (wasEmpty && currentIndex() == index)
        shownBytes_ = bytes;
}

void PathBox::setHistory(const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries)
        insertEntry(count(), entry);
    setCurrentIndex(-1);
}

void PathBox::recordFolder(const std::string& folder, bool caseSensitive)
{
    const PathHistory::Step step = PathHistory::plan(history(), folder, caseSensitive);
    if (step.insertOnTop)
        insertEntry(0, folder);
    if (step.removeIndex >= 0 && step.removeIndex < count())
        removeItem(step.removeIndex);
    selectEntry(step.selectIndex);
}

void PathBox::selectEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    if (currentIndex() != index) {
        setCurrentIndex(index);
        setBytes(entryBytes(index));
    }
}

void PathBox::removeHighlightedEntry()
{
    const int index = highlightedEntry();
    if (index >= 0 && index < count()) {
        // Removing the current entry, or one above it, writes another
        // entry's text into the box: the box keeps its text, caret and
        // selection, where the key then acts.
        QLineEdit* edit = lineEdit();
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        int anchor = cursor;  // the selection's other end
        if (edit->hasSelectedText())
            anchor = cursor == edit->selectionStart() ? edit->selectionEnd() : edit->selectionStart();
        const std::optional<std::string> kept = shownBytes_;
        removeItem(index);
        if (edit->text() != text) {
            setEditText(text);
            edit->setSelection(anchor, cursor - anchor);
        }
        shownBytes_ = kept;
    }
    hidePopup();
    showPopup();
}

int PathBox::highlightedEntry() const
{
    // The open list highlights the selected row: the one the keys or the
    // mouse moved to, or the current entry it opened on. Opened on none, it
    // frames its first row as its current index, unselected.
    const QModelIndexList rows = view()->selectionModel()->selectedIndexes();
    return rows.size() == 1 ? rows.front().row() : -1;
}

void PathBox::navigateAsTyped(const std::function<void()>& navigate)
{
    const QLineEdit* edit = lineEdit();
    const QScopedValueRollback<std::optional<QString>> typed(typedHead_, edit->text().left(edit->cursorPosition()));
    navigate();
}

void PathBox::setKeyDown(std::function<void(int key)> keyDown)
{
    keyDown_ = std::move(keyDown);
}

bool PathBox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && keyDown_ && !forwardingKey_
        && (watched == this || watched == lineEdit() || watched == view())) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        bool handled = false;
        UiGuard::run([this, key, &handled] {
            keyDown_(key);
            handled = true;
        });
        // The open list has the keys; Delete then has its ordinary effect in
        // the text field, as in a closed box.
        if (handled && watched == view() && key == Qt::Key_Delete) {
            const std::unique_ptr<QEvent> copy(e->clone());
            const QScopedValueRollback forwarding(forwardingKey_, true);
            QCoreApplication::sendEvent(lineEdit(), copy.get());
            return true;
        }
    }
    return QComboBox::eventFilter(watched, e);
}

}  // namespace stampwell
