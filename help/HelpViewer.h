#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <string>

class QHelpEngine;
class QHelpSearchEngine;
class QLineEdit;
class QTabWidget;

namespace stampwell {

class HelpBrowser;
class HelpSearchIndex;

// The help viewer: a window of its own over a Qt help collection, with the
// collection's contents, its keyword index and its full-text search beside
// the page shown. It only reads the collection and the files installed with
// it. When the collection is missing or cannot be read, the window says so,
// naming the file it looked for.
class HelpViewer : public QWidget {
public:
    enum class Collection {
        Ready,
        Missing,
        Unreadable,  // not a file, not readable, damaged or without documentation
        Untrusted,   // it or its folder is another user's, or others may write it
    };

    // `collectionFile` and `cacheFolder` are paths as bytes; `cacheFolder`
    // is where a search index may be built when the installed one cannot
    // be used (empty: nowhere).
    HelpViewer(const std::string& collectionFile, const std::string& cacheFolder, QWidget* parent = nullptr);
    ~HelpViewer() override;

    Collection collection() const { return collection_; }
    bool isReady() const { return collection_ == Collection::Ready; }

    // Each shows the window; false when the collection is not ready, and
    // the window then says why.
    bool showContents();
    // Shows the window at the page it stands on, or at the start page.
    bool showFile();
    bool showSearch();
    // The topic registered under the identifier `id`; false when there is
    // none, and the viewer then says so itself.
    bool showTopic(const QString& id);

    // Null while the collection is not ready.
    QHelpEngine* engine() const { return engine_; }
    QHelpSearchEngine* searchEngine() const;
    HelpSearchIndex* searchIndex() const { return searchIndex_; }
    HelpBrowser* browser() const { return browser_; }
    QTabWidget* tabs() const { return tabs_; }
    QWidget* contentsTab() const { return contentsTab_; }
    QWidget* indexTab() const { return indexTab_; }
    QWidget* searchTab() const { return searchTab_; }

private:
    Collection open(const QString& file, const std::string& bytes, const std::string& cacheFolder);
    void buildTabs();
    void sayUnavailable(const QString& file);
    void present();
    void go(const QUrl& url);
    void markPage();

    Collection collection_ = Collection::Missing;
    QHelpEngine* engine_ = nullptr;
    HelpSearchIndex* searchIndex_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* contentsTab_ = nullptr;
    QWidget* indexTab_ = nullptr;
    QWidget* searchTab_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QUrl start_;
};

}  // namespace stampwell
