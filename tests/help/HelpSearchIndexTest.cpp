// Where the viewer's full-text search reads its index: the installed one in
// place while it is current, else one it keeps in the user's cache.
#include <QApplication>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>
#include <sys/stat.h>

#include "help/HelpRequest.h"
#include "help/HelpSearchIndex.h"
#include "help/HelpViewer.h"
#include "help/HelpViewerService.h"
#include "support/FolderState.h"
#include "support/InstalledHelp.h"
#include "support/OtherUser.h"
#include "support/ScopedVariable.h"
#include "support/TablePlaces.h"
#include "support/TempFolder.h"

using stampwell::HelpRequest;
using stampwell::HelpSearchIndex;
using stampwell::HelpViewer;
using stampwell::HelpViewerService;
using stampwell::test::FolderState;
using stampwell::test::InstalledHelp;
using stampwell::test::OtherUser;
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
    void cacheNeverFollowsALink_data();
    void cacheNeverFollowsALink();
    void collectionOthersCouldChangeIsNotShown_data();
    void collectionOthersCouldChangeIsNotShown();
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

// Where the cache folder, or the cache's "stampwell" folder, is a link, or
// a folder of another user's, building the index there never writes or
// removes through it: a folder of the user's own that it leads to (with a
// Stampwell.qhc and a .Stampwell/ of its own) keeps every file.
void HelpSearchIndexTest::cacheNeverFollowsALink_data()
{
    QTest::addColumn<QString>("kind");
    // The user's own link at help-<hash>: removed itself, a folder made.
    QTest::newRow("own link at the cache folder") << QStringLiteral("own");
    // Another user's link or folder in a shared cache: not used at all.
    QTest::newRow("another user's link at stampwell") << QStringLiteral("other's link");
    QTest::newRow("another user's stampwell folder") << QStringLiteral("other's folder");
}

void HelpSearchIndexTest::cacheNeverFollowsALink()
{
    QFETCH(QString, kind);
    const Install install;
    const std::string notes = install.cache.makeFolder("notes");
    install.cache.makeFile("notes/Stampwell.qhc", "the user's own");
    install.cache.makeFolder("notes/.Stampwell");
    install.cache.makeFile("notes/.Stampwell/notes.txt", "kept");
    std::string cacheFolder = install.cacheFolder;
    std::string link = cacheFolder;  // where the link was made
    std::unique_ptr<OtherUser> other;
    if (kind == QLatin1String("own")) {
        QCOMPARE(::symlink(notes.c_str(), install.cacheFolder.c_str()), 0);
    } else {
        other = std::make_unique<OtherUser>();
        if (!other->made())
            QSKIP(other->why().c_str());
        QCOMPARE(::chmod(install.cache.path().c_str(), 0755), 0);
        const std::string shared = install.cache.makeFolder("shared");
        QCOMPARE(::chmod(shared.c_str(), 01777), 0);
        cacheFolder = shared + "/stampwell/help-0123456789abcdef";
        link = kind == QLatin1String("other's link") ? shared + "/stampwell" : cacheFolder;
        const std::string script = kind == QLatin1String("other's link")
            ? "ln -s '" + notes + "' '" + shared + "/stampwell'"
            : "mkdir -m 0777 '" + shared + "/stampwell' && ln -s '" + notes + "' '" + cacheFolder + "'";
        QCOMPARE(other->run({"/bin/sh", "-c", script}), 0);
    }
    const QString before = state(notes);
    {
        HelpViewer viewer(install.collection(), cacheFolder);
        QVERIFY(viewer.isReady());
        if (kind == QLatin1String("own")) {
            QCOMPARE(viewer.searchIndex()->source(), HelpSearchIndex::Source::Cache);
            QVERIFY(indexed(viewer));
            QVERIFY(search(viewer, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
        } else {
            QCOMPARE(viewer.searchIndex()->source(), HelpSearchIndex::Source::Installed);
        }
    }
    QCOMPARE(state(notes), before);
    struct stat st {};
    QCOMPARE(::lstat(link.c_str(), &st), 0);
    QCOMPARE(S_ISLNK(st.st_mode), kind != QLatin1String("own"));
}

// A collection that another user could have put there or changed is not
// shown, nor copied into the user's cache and indexed: one that another user
// put beside a copy of the program in a folder open to all, one in a folder
// others may write, one that others may write.
void HelpSearchIndexTest::collectionOthersCouldChangeIsNotShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another user's, in a folder open to all") << QStringLiteral("planted");
    QTest::newRow("in a folder others may write") << QStringLiteral("open folder");
    QTest::newRow("others may write it") << QStringLiteral("open file");
}

void HelpSearchIndexTest::collectionOthersCouldChangeIsNotShown()
{
    QFETCH(QString, kind);
    const Install install;
    std::string collection = install.collection();
    std::unique_ptr<OtherUser> other;
    if (kind == QLatin1String("planted")) {
        other = std::make_unique<OtherUser>();
        if (!other->made())
            QSKIP(other->why().c_str());
        QCOMPARE(::chmod(install.folder.path().c_str(), 0755), 0);
        const std::string shared = install.folder.makeFolder("tmp");
        QCOMPARE(::chmod(shared.c_str(), 01777), 0);
        QCOMPARE(other->run({"cp", install.collection(), install.folder.file("Stampwell.qch"), shared}), 0);
        collection = shared + "/Stampwell.qhc";
    } else if (kind == QLatin1String("open folder")) {
        QCOMPARE(::chmod(install.folder.path().c_str(), 0777), 0);
    } else {
        QCOMPARE(::chmod(collection.c_str(), 0666), 0);
    }
    {
        HelpViewer viewer(collection, install.cacheFolder);
        QCOMPARE(viewer.collection(), HelpViewer::Collection::Untrusted);
        QVERIFY(!viewer.isReady());
    }
    QVERIFY(!std::filesystem::exists(install.cacheFolder));
}

QTEST_MAIN(HelpSearchIndexTest)
#include "HelpSearchIndexTest.moc"
