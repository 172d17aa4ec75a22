#include "help/HelpViewer.h"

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

namespace stampwell {

HelpViewer::HelpViewer(const QString& collectionFile, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Stampwell Help"));
    // The viewer never keeps the program running once its main window has
    // closed; the program releases it at its end.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 600);

    engine_ = new QHelpEngine(collectionFile, this);
    // Installed copies may lie in folders the user cannot write; the viewer
    // only reads, and a missing collection must not be created.
    engine_->setReadOnly(true);
    engine_->setUsesFilterEngine(true);

    if (QFileInfo(collectionFile).isFile() && engine_->setupData()) {
        const QStringList names = engine_->registeredDocumentations();
        if (!names.isEmpty()) {
            start_ = QUrl(QStringLiteral("qthelp://%1/doc/index.html").arg(names.first()));
            ready_ = !engine_->fileData(start_).isEmpty();
        }
    }

    browser_ = new HelpBrowser(engine_, this);
    buildTabs();

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({310, 590});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
}

HelpViewer::~HelpViewer() = default;

void HelpViewer::buildTabs()
{
    tabs_ = new QTabWidget(this);

    QHelpContentWidget* contents = engine_->contentWidget();
    contentsTab_ = contents;
    tabs_->addTab(contents, QStringLiteral("Contents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { go(url); });
    // The contents open one level deep and follow the page shown.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        engine_->contentWidget()->expandToDepth(0);
        markPage();
    });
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
    connect(indexFilter_, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { go(link.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty())
                    go(links.first().url);
            });

    searchTab_ = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchTab_);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    QHelpSearchEngine* search = engine_->searchEngine();
    searchLayout->addWidget(search->queryWidget());
    searchLayout->addWidget(search->resultWidget(), 1);
    tabs_->addTab(searchTab_, QStringLiteral("Search"));
    connect(search->queryWidget(), &QHelpSearchQueryWidget::search, search,
            [search] { search->search(search->queryWidget()->searchInput()); });
    connect(search->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this,
            [this](const QUrl& url) { go(url); });
}

void HelpViewer::markPage()
{
    QHelpContentWidget* contents = engine_->contentWidget();
    const QModelIndex at = contents->indexOf(browser_->source());
    if (at.isValid())
        contents->setCurrentIndex(at);
}

QHelpSearchEngine* HelpViewer::searchEngine() const
{
    return engine_->searchEngine();
}

void HelpViewer::present()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpViewer::go(const QUrl& url)
{
    browser_->setSource(url);
}

void HelpViewer::showContents()
{
    tabs_->setCurrentWidget(contentsTab_);
    go(start_);
    present();
}

void HelpViewer::showFile()
{
    if (browser_->source().isEmpty())
        go(start_);
    present();
}

void HelpViewer::showSearch()
{
    if (browser_->source().isEmpty())
        go(start_);
    tabs_->setCurrentWidget(searchTab_);
    present();
    engine_->searchEngine()->queryWidget()->setFocus();
}

bool HelpViewer::showTopic(const QString& id)
{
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
