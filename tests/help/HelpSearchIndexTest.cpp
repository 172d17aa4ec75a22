// Where the viewer's full-text search reads its index: the installed one in
// place while it is current, else one it keeps in the user's cache.
#include <QApplication>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "help/HelpSearchIndex.h"
#include "help/HelpViewer.h"
#include "support/FolderState.h"
#include "support/InstalledHelp.h"
#include "support/TempFolder.h"

using stampwell::HelpSearchIndex;
using stampwell::HelpViewer;
using stampwell::test::FolderState;
using stampwell::test::InstalledHelp;
using stampwell::test::TempFolder;

class HelpSearchIndexTest : public QObject {
    Q_OBJECT

private slots:
    void cacheIndexIsMadeOnceAndKept();
    void newCollectionIsCopiedAgain();
    void withoutACacheFolderNothingIsBuilt();
};

namespace {

// An install whose search index has gone.
void installWithoutIndex(const TempFolder& install)
{
    InstalledHelp::copy(STAMPWELL_HELP_COLLECTION, install.path());
    std::filesystem::remove_all(install.file(".Stampwell"));
}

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
    TempFolder install;
    TempFolder cache;
    installWithoutIndex(install);
    const std::string folder = cache.file("help");
    {
        HelpViewer first(install.file("Stampwell.qhc"), folder);
        QCOMPARE(first.searchIndex()->source(), HelpSearchIndex::Source::Cache);
        QVERIFY(indexed(first));
        QVERIFY(search(first, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    }
    const QString made = state(folder);
    QVERIFY2(made.contains(QLatin1String(".Stampwell/fts f")), qPrintable(made));

    // The next start finds it current and writes nothing.
    HelpViewer second(install.file("Stampwell.qhc"), folder);
    QCOMPARE(second.searchIndex()->source(), HelpSearchIndex::Source::Cache);
    QVERIFY(indexed(second));
    QVERIFY(search(second, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    QCOMPARE(state(folder), made);
}

void HelpSearchIndexTest::newCollectionIsCopiedAgain()
{
    TempFolder install;
    TempFolder cache;
    installWithoutIndex(install);
    const std::string folder = cache.file("help");
    {
        HelpViewer first(install.file("Stampwell.qhc"), folder);
        QVERIFY(indexed(first));
    }
    const QString before = state(folder);

    // Installed again: the collection is another file now.
    install.setMtime("Stampwell.qhc", install.mtime("Stampwell.qhc") + 60);
    HelpViewer again(install.file("Stampwell.qhc"), folder);
    QCOMPARE(again.searchIndex()->source(), HelpSearchIndex::Source::Cache);
    QVERIFY(indexed(again));
    QVERIFY(search(again, QStringLiteral("CamelCase")).contains(QStringLiteral("names.html")));
    QVERIFY(state(folder) != before);
}

void HelpSearchIndexTest::withoutACacheFolderNothingIsBuilt()
{
    TempFolder install;
    installWithoutIndex(install);
    const QString before = state(install.path());
    {
        HelpViewer viewer(install.file("Stampwell.qhc"), {});
        QVERIFY(viewer.isReady());
        QCOMPARE(viewer.searchIndex()->source(), HelpSearchIndex::Source::Installed);
        // Nothing to search, and nothing made to search with.
        QCOMPARE(search(viewer, QStringLiteral("CamelCase")), QStringList());
    }
    QCOMPARE(state(install.path()), before);
}

QTEST_MAIN(HelpSearchIndexTest)
#include "HelpSearchIndexTest.moc"
