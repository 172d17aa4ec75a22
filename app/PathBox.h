#pragma once

#include <QComboBox>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stampwell {

// The path box: an editable combo box whose entries, the path history, and
// whose text stand for folders. A folder name need not be valid UTF-8, so a
// text alone cannot carry it: each entry keeps its folder's bytes, and the
// text keeps the bytes it shows, decoded, until the user edits it.
class PathBox : public QComboBox {
public:
    explicit PathBox(QWidget* parent = nullptr);

    // The bytes the text stands for: the folder or history entry whose
    // decoded form it shows, else the typed text as UTF-8.
    std::string bytes() const;
    // Shows a folder's bytes, decoded. While the user types, what was typed
    // up to the caret stays before it, and what the program wrote after it
    // is selected, so that the next key replaces it ("c:" shows
    // "C:\home\me", and typing on gives "C:\x").
    void setBytes(const std::string& bytes);
    // Writes a folder into the box unless its text already stands for it.
    void showFolder(const std::string& folder);

    // The path history, as the box holds it: each entry's folder bytes.
    std::vector<std::string> history() const;
    std::string entryBytes(int index) const;
    // Fills an empty box with a stored history, newest first; no entry is
    // selected, and the text is left as it was.
    void setHistory(const std::vector<std::string>& entries);
    // Records a run's folder (PathHistory): a folder already there is
    // selected where it stands, a new one goes on top. Selecting an entry
    // puts its text into the box unless it was the selected one already.
    void recordFolder(const std::string& folder, bool caseSensitive);
    // Removes the entry the open list highlights, if any; the box keeps its
    // text, caret and selection, and the list is open again afterwards.
    void removeHighlightedEntry();

    // Runs the navigation that the user's edit of the text asks for, knowing
    // where the user types on: the text up to the caret.
    void navigateAsTyped(const std::function<void()>& navigate);
    // An edit by the user runs the navigation now.
    bool typing() const { return typedHead_.has_value(); }

    // The key-down handler: every key pressed in the box, in its text field
    // or in its open list. Delete in the open list then goes on to the text
    // field, where it has its ordinary effect, as in a closed box.
    void setKeyDown(std::function<void(int key)> keyDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void insertEntry(int index, const std::string& bytes);
    void selectEntry(int index);
    // The row the open list shows highlighted, -1 for none.
    int highlightedEntry() const;

    // The bytes behind the text, when the program or a pick put it there.
    std::optional<std::string> shownBytes_;
    // While an edit by the user runs the navigation: the text up to the
    // caret, as the user left it.
    std::optional<QString> typedHead_;
    // A key handed on from the open list to the text field.
    bool forwardingKey_ = false;
    std::function<void(int key)> keyDown_;
};

}  // namespace stampwell
