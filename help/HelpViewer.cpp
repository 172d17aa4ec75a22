/*
 * Opens a help collection and shows it in a window. The constructor runs open() once, and its
 * result decides whether the tabs are built or a page explaining the failure fills the window.
 * Links chosen in the tabs reach the browser through go(), and the browser's sourceChanged then
 * moves the contents tree along through markPage(). Unless the result is Ready, engine_,
 * searchIndex_ and tabs_ stay null, so the show methods test isReady() before using them.
 */
#include "help/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "help/HelpBrowser.h"
#include "help/HelpSearchIndex.h"
#include "platform/OwnedFile.h"

namespace stampwell {

HelpViewer::HelpViewer(const std::string& collectionFile, const std::string& cacheFolder, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Stampwell Help"));
    // The viewer never keeps the program running once its main window has
    // closed; the program releases it at its end.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 600);

    const QString file = QFile::decodeName(QByteArray::fromStdString(collectionFile));
    // Comes before the browser is made, which is handed engine_ as open() leaves it: set up, or
    // null.
    collection_ = open(file, collectionFile, cacheFolder);

    browser_ = new HelpBrowser(engine_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    if (!isReady()) {
        sayUnavailable(file);
        layout->addWidget(browser_);
        return;
    }
    buildTabs();
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    // When the window is widened the page takes the extra width and the tabs keep theirs.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({310, 590});
    layout->addWidget(splitter);
}

HelpViewer::Collection HelpViewer::open(const QString& file, const std::string& bytes, const std::string& cacheFolder)
{
    // Qt's help names files as text: a name it cannot give back byte for
    // byte is one it cannot open.
    if (QFile::encodeName(file).toStdString() != bytes)
        return Collection::Unreadable;
    const QFileInfo info(file);
    if (!info.exists())
        return Collection::Missing;
    // Opened only once it is known to be a file: opening a collection that
    // is not there would create it.
    if (!info.isFile() || !info.isReadable())
        return Collection::Unreadable;
    // Pages and links that another user could have put there are not shown
    // (a copy of the program in /tmp, a folder open to all), nor copied into
    // the user's cache.
    if (!OwnedFile::safe(bytes))
        return Collection::Untrusted;

    engine_ = new QHelpEngine(file, this);
    // The collection is only read: the installed copy may lie in a folder
    // nobody may write to, and is the same for every user.
    engine_->setReadOnly(true);
    engine_->setUsesFilterEngine(true);
    if (engine_->setupData()) {
        const QStringList names = engine_->registeredDocumentations();
        if (!names.isEmpty())
            start_ = QUrl(QStringLiteral("qthelp://%1/doc/index.html").arg(names.first()));
    }
    // start_ is empty when the setup failed or nothing is registered. Fetching the page also
    // catches a collection that opens but cannot deliver it, so Ready means there is a page to
    // show.
    if (start_.isEmpty() || engine_->fileData(start_).isEmpty()) {
        delete engine_;
        engine_ = nullptr;
        start_.clear();
        return Collection::Unreadable;
    }

    QString cache = QFile::decodeName(QByteArray::fromStdString(cacheFolder));
    // A cache path that does not come back byte for byte would name another folder. It is dropped,
    // which costs at most the cached index: the help still opens.
    if (QFile::encodeName(cache).toStdString() != cacheFolder)
        cache.clear();
    // Made only after the engine is set up, because it reads the registered documentation to judge
    // the installed index.
    searchIndex_ = new HelpSearchIndex(engine_, cache, this);
    return Collection::Ready;
}

void HelpViewer::sayUnavailable(const QString& file)
{
    QString why;
    switch (collection_) {
    case Collection::Missing: why = QStringLiteral("That file is missing."); break;
    case Collection::Untrusted:
        why = QStringLiteral("That file is not shown: another user could have put it there or changed it "
                             "(it, or its folder, is not root's or yours alone).");
        break;
    // Unreadable ends here; Ready does not, as the constructor calls this only when the opening
    // failed.
    default:
        why = QStringLiteral("That file cannot be read: it is damaged, holds no help, or you may "
                             "not read it.");
        break;
    }
    // The file name is escaped because a "<" or "&" in it would be taken for markup. Both values
    // go in with one arg() call, so a "%2" inside the name stays as it is.
    browser_->setHtml(QStringLiteral("<h2>The help cannot be shown</h2>"
                                     "<p>Stampwell looks for its help in the file</p>"
                                     "<p><code>%1</code></p>"
                                     "<p>%2</p>"
                                     "<p>Installing Stampwell again puts its help in place.</p>")
                          .arg(file.toHtmlEscaped(), why));
}

// Left to the parent, children would go in the order they were added, with engine_ ahead of
// searchIndex_.
HelpViewer::~HelpViewer()
{
    // The search, and any indexing it runs, ends before the collection goes.
    delete searchIndex_;
}

void HelpViewer::buildTabs()
{
    tabs_ = new QTabWidget(this);

    QHelpContentWidget* contents = engine_->contentWidget();
    contentsTab_ = contents;
    tabs_->addTab(contents, QStringLiteral("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { go(url); });
    // The contents open one level deep and follow the page shown.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        // The model is filled in the background, so a page may be shown before its entry exists;
        // marking it here catches up.
        engine_->contentWidget()->expandToDepth(0);
        markPage();
    });
    // Covers links followed inside the browser too, which do not pass through go().
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { markPage(); });

    indexTab_ = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexTab_);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    indexFilter_ = new QLineEdit(indexTab_);
    indexFilter_->setPlaceholderText(QStringLiteral("Type a keyword"));
    QHelpIndexWidget* index = engine_->indexWidget();
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(index);
    tabs_->addTab(indexTab_, QStringLiteral("Index"));
    connect(indexFilter_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { go(link.url); });
    // A keyword that leads to several pages opens the first without asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links, const QString&) {
        if (!links.isEmpty())
            go(links.first().url);
    });

    searchTab_ = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchTab_);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    QHelpSearchEngine* search = searchIndex_->engine();
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    tabs_->addTab(searchTab_, QStringLiteral("Search"));
    // With the search engine as the receiver, the connection ends when the engine does, so the
    // captured pointer is not used after that.
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            [this](const QUrl& url) { go(url); });
}

void HelpViewer::markPage()
{
    QHelpContentWidget* contents = engine_->contentWidget();
    // The index is invalid for a page the contents do not list, and the tree then keeps its
    // current entry.
    const QModelIndex at = contents->indexOf(browser_->source());
    if (at.isValid())
        contents->setCurrentIndex(at);
}

QHelpSearchEngine* HelpViewer::searchEngine() const
{
    return searchIndex_ ? searchIndex_->engine() : nullptr;
}

void HelpViewer::present()
{
    // Clears only the minimized state, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpViewer::go(const QUrl& url)
{
    browser_->setSource(url);
}

bool HelpViewer::showContents()
{
    // Goes back to the start page even when another page is open, where showFile() would keep that
    // page.
    if (isReady()) {
        tabs_->setCurrentWidget(contentsTab_);
        go(start_);
    }
    present();
    return isReady();
}

bool HelpViewer::showFile()
{
    if (isReady() && browser_->source().isEmpty())
        go(start_);
    present();
    return isReady();
}

bool HelpViewer::showSearch()
{
    // The constructor has already put the explanation in the browser, so the window only needs
    // bringing forward.
    if (!isReady()) {
        present();
        return false;
    }
    if (browser_->source().isEmpty())
        go(start_);
    tabs_->setCurrentWidget(searchTab_);
    present();
    // Comes last, once the search tab is the current one and the window is shown, so that typing
    // goes to the query.
    searchEngine()->queryWidget()->setFocus();
    return true;
}

bool HelpViewer::showTopic(const QString& id)
{
    if (!isReady()) {
        present();
        return false;
    }
    // The service passes the topic number in decimal, so topic 42 looks up the identifier "42".
    // Where several pages carry it, the first is shown.
    const QList<QHelpLink> links = engine_->documentsForIdentifier(id);
    if (links.isEmpty()) {
        browser_->setHtml(QStringLiteral("<h2>Topic not found</h2><p>This help has no topic %1.</p>").arg(id));
        present();
        return false;
    }
    go(links.first().url);
    present();
    return true;
}

}  // namespace stampwell
