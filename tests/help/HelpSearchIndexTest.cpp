// Where the viewer's full-text search reads its index: the installed one in
// place while it is current, else one it keeps in the user's cache.
#include <QApplication>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "help/HelpRequest.h"
#include "help/HelpSearchIndex.h"
#include "help/HelpViewer.h"
#include "help/HelpViewerService.h"
#include "support/FolderState.h"
#include "support/InstalledHelp.h"
#include "support/ScopedVariable.h"
#include "support/TablePlaces.h"
#include "support/TempFolder.h"

using stampwell::HelpRequest;
using stampwell::HelpSearchIndex;
using stampwell::HelpViewer;
using stampwell::HelpViewerService;
using stampwell::test::FolderState;
using stampwell::test::InstalledHelp;
using stampwell::test::ScopedVariable;
using stampwell::test::TablePlaces;
using stampwell::test::TempFolder;

class HelpSearchIndexTest : public QObject {
    Q_OBJECT

private slots:
    void cacheIndexIsMadeOnceAndKept();
    void newCollectionIsCopiedAgain();
    void withoutACacheFolderNothingIsBuilt();
    void serviceBuildsInTheCacheItsPlacesName();
};

namespace {

// An install whose search index has gone, and a cache folder for it.
struct Install {
    Install()
    {
        InstalledHelp::copy(STAMPWELL_HELP_COLLECTION, folder.path());
        std::filesystem::remove_all(folder.file(".Stampwell"));
    }
    std::string collection() const { return folder.file("Stampwell.qhc"); }

    TempFolder folder;
    TempFolder cache;
    const std::string cacheFolder = cache.file("help");
};

// Waits for the indexing the viewer started when it opened.
bool indexed(HelpViewer& viewer)
{
    QSignalSpy finished(viewer.searchEngine(), &QHelpSearchEngine::indexingFinished);
    return finished.wait(20000);
}

QStringList search(HelpViewer& viewer, const QString& words)
{
    QHelpSearchEngine* s = viewer.searchEngine();
    QSignalSpy done(s, &QHelpSearchEngine::searchingFinished);
    s->search(words);
    if (!done.wait(20000))
        return {QStringLiteral("no answer")};
    QStringList pages;
    for (const QHelpSearchResult& r : s->searchResults(0, s->searchResultCount()))
        pages << r.url().fileName();
    return pages;
}

QString state(const std::string& folder)
{
    return QString::fromStdString(FolderState::read(folder));
}

}  // namespace

void HelpSearchIndexTest::cacheIndexIsMadeOnceAndKept()
{
    const Install install;
    {
        HelpViewer first(install.collection(), install.cacheFolder);
        QCOMPARE(first.searchIndex()->source(), HelpSearchIndex::Source::Cache);
        QVERIFY(indexed(first));
        QVERIFY(search(first, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    }
    const QString made = state(install.cacheFolder);
    QVERIFY2(made.contains(QLatin1String(".Stampwell/fts f")), qPrintable(made));

    // The next start finds it current and writes nothing.
    HelpViewer second(install.collection(), install.cacheFolder);
    QCOMPARE(second.searchIndex()->source(), HelpSearchIndex::Source::Cache);
    QVERIFY(indexed(second));
    QVERIFY(search(second, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    QCOMPARE(state(install.cacheFolder), made);
}

void HelpSearchIndexTest::newCollectionIsCopiedAgain()
{
    const Install install;
    {
        HelpViewer first(install.collection(), install.cacheFolder);
        QVERIFY(indexed(first));
    }
    const QString before = state(install.cacheFolder);

    // Installed again: the collection is another file now.
    install.folder.setMtime("Stampwell.qhc", install.folder.mtime("Stampwell.qhc") + 60);
    HelpViewer again(install.collection(), install.cacheFolder);
    QCOMPARE(again.searchIndex()->source(), HelpSearchIndex::Source::Cache);
    QVERIFY(indexed(again));
    QVERIFY(search(again, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    QVERIFY(state(install.cacheFolder) != before);
}

void HelpSearchIndexTest::withoutACacheFolderNothingIsBuilt()
{
    const Install install;
    const QString before = state(install.folder.path());
    {
        HelpViewer viewer(install.collection(), {});
        QVERIFY(viewer.isReady());
        QCOMPARE(viewer.searchIndex()->source(), HelpSearchIndex::Source::Installed);
        // Nothing to search, and nothing made to search with.
        QCOMPARE(search(viewer, QStringLiteral("CamelCase")), QStringList());
    }
    QCOMPARE(state(install.folder.path()), before);
}

void HelpSearchIndexTest::serviceBuildsInTheCacheItsPlacesName()
{
    const Install install;
    // The process's own environment names another cache: the program's
    // places are what counts.
    const TempFolder elsewhere;
    const ScopedVariable processCache("XDG_CACHE_HOME", elsewhere.path().c_str());
    TablePlaces places;
    places.env["XDG_CACHE_HOME"] = install.cache.path();
    places.env["HOME"] = elsewhere.path();

    HelpViewerService service(places);
    QVERIFY(service.request(install.collection(), HelpRequest::contents()));
    HelpViewer* viewer = service.viewer();
    QVERIFY(viewer);
    QCOMPARE(viewer->searchIndex()->source(), HelpSearchIndex::Source::Cache);
    QVERIFY(indexed(*viewer));
    const QString made = state(install.cache.path());
    QVERIFY2(made.contains(QLatin1String("stampwell/help-")), qPrintable(made));
    QVERIFY2(made.contains(QLatin1String(".Stampwell/fts f")), qPrintable(made));
    QVERIFY(std::filesystem::is_empty(elsewhere.path()));
}

QTEST_MAIN(HelpSearchIndexTest)
#include "HelpSearchIndexTest.moc"
