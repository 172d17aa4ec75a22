#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QHelpSearchEngine;
class QLineEdit;
class QTabWidget;

namespace stampwell {

class HelpBrowser;

// The help viewer: a window of its own over a Qt help collection, with the
// collection's contents, its keyword index and its full-text search beside
// the page shown. It never writes the collection.
class HelpViewer : public QWidget {
public:
    explicit HelpViewer(const QString& collectionFile, QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Whether the collection opened and holds documentation.
    bool isReady() const { return ready_; }

    void showContents();
    // Shows the window at the page it stands on, or at the start page.
    void showFile();
    void showSearch();
    // The topic registered under the identifier `id`; false when there is
    // none, and the viewer then says so itself.
    bool showTopic(const QString& id);

    QHelpEngine* engine() const { return engine_; }
    QHelpSearchEngine* searchEngine() const;
    HelpBrowser* browser() const { return browser_; }
    QTabWidget* tabs() const { return tabs_; }
    QWidget* contentsTab() const { return contentsTab_; }
    QWidget* indexTab() const { return indexTab_; }
    QWidget* searchTab() const { return searchTab_; }

private:
    void buildTabs();
    void present();
    void go(const QUrl& url);
    void markPage();

    QHelpEngine* engine_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* contentsTab_ = nullptr;
    QWidget* indexTab_ = nullptr;
    QWidget* searchTab_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QUrl start_;
    bool ready_ = false;
};

}  // namespace stampwell
