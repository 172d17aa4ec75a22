// The built help collection: its three numbered topics, its contents and its
// full-text search index, read with Qt's help library as the viewer reads it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "help/HomePage.h"
#include "support/InstalledHelp.h"
#include "support/TempFolder.h"

using stampwell::test::InstalledHelp;
using stampwell::test::TempFolder;

// Each test opens its own engine on the collection, so no engine state passes from one to the
// next. The first tests read pages straight from the collection; the last two go through the
// search engine, which also needs the index kept beside it.
class HelpCollectionTest : public QObject {
    Q_OBJECT

private slots:
    void numberedTopics_data();
    void numberedTopics();
    void contentsPage();
    void aboutNamesTheHomePage();
    void searchFindsCamelCase();
    void copiedCollectionSearchesWithoutReindexing();
};

namespace {

const QString Collection = QStringLiteral(STAMPWELL_HELP_COLLECTION);

// A page the collection lacks gives empty text, so the checks for its contents fail.
QString pageText(QHelpEngineCore& engine, const QUrl& url)
{
    return QString::fromUtf8(engine.fileData(url));
}

// Searches `word` and gives the addresses of the hits.
QStringList search(QHelpEngine& engine, const QString& word)
{
    // Made after the set-up, as the viewer makes it, so it searches the
    // index built with the collection and writes none.
    QHelpSearchEngine* s = engine.searchEngine();
    // The spy has to listen before the search starts, since the search runs in the background and
    // its signal could otherwise be missed.
    QSignalSpy done(s, &QHelpSearchEngine::searchingFinished);
    s->search(word);
    // Gives up after 10 seconds with an empty list, the same answer as for a word without hits.
    if (!done.wait(10000))
        return {};
    QStringList urls;
    for (const QHelpSearchResult& r : s->searchResults(0, s->searchResultCount()))
        urls << r.url().toString();
    return urls;
}

}  // namespace

// Qt Test runs numberedTopics() once for each row, with the columns fetched by these names.
void HelpCollectionTest::numberedTopics_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("F1") << "200"
                        << "window.html"
                        << "The main window";
    QTest::newRow("History") << "9500"
                             << "history.html"
                             << "Version history";
    QTest::newRow("About") << "9999"
                           << "about.html"
                           << "About Stampwell";
}

void HelpCollectionTest::numberedTopics()
{
    QFETCH(QString, id);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QHelpEngineCore engine(Collection);
    // Set before setupData(), which opens the collection, so that the built file is not changed by
    // reading it.
    engine.setReadOnly(true);
    engine.setUsesFilterEngine(true);
    QVERIFY2(engine.setupData(), qPrintable(engine.error()));
    const QList<QHelpLink> links = engine.documentsForIdentifier(id);
    // A failed comparison leaves the test here, so first() below is not called on an empty list.
    QCOMPARE(links.size(), 1);
    // The slash makes the whole file name count: a page "mainwindow.html" would not pass for
    // "window.html".
    QVERIFY2(links.first().url.path().endsWith(QLatin1Char('/') + page), qPrintable(links.first().url.toString()));
    const QString text = pageText(engine, links.first().url);
    QVERIFY(text.contains(QStringLiteral("<title>%1</title>").arg(title)));
    // No number the window does not ask for.
    QVERIFY(engine.documentsForIdentifier(QStringLiteral("201")).isEmpty());
}

void HelpCollectionTest::contentsPage()
{
    QHelpEngineCore engine(Collection);
    engine.setReadOnly(true);
    QVERIFY(engine.setupData());
    // The whole list is compared, so a second registered documentation fails as well as a missing
    // one.
    QCOMPARE(engine.registeredDocumentations(), QStringList{QStringLiteral("stampwell.help")});
    const QString index = pageText(engine, QUrl(QStringLiteral("qthelp://stampwell.help/doc/index.html")));
    for (const char* page : {"window.html", "folders.html", "dates.html", "names.html", "run.html", "undo.html",
                             "settings.html", "history.html", "about.html"}) {
        // Being named on the contents page and being packed into the collection are checked apart,
        // as either can be missing without the other.
        QVERIFY2(index.contains(QLatin1String(page)), page);
        QVERIFY2(!engine.fileData(QUrl(QStringLiteral("qthelp://stampwell.help/doc/") + QLatin1String(page))).isEmpty(),
                 page);
    }
    QVERIFY(!engine.fileData(QUrl(QStringLiteral("qthelp://stampwell.help/doc/style.css"))).isEmpty());
}

void HelpCollectionTest::aboutNamesTheHomePage()
{
    QHelpEngineCore engine(Collection);
    engine.setReadOnly(true);
    QVERIFY(engine.setupData());
    const QString about = pageText(engine, QUrl(QStringLiteral("qthelp://stampwell.help/doc/about.html")));
    QVERIFY(about.contains(QLatin1String(stampwell::HomePageUrl)));
    // No "@" at all, so the page shows no mail address.
    QVERIFY(!about.contains(QLatin1Char('@')));
}

void HelpCollectionTest::searchFindsCamelCase()
{
    QHelpEngine engine(Collection);
    engine.setReadOnly(true);
    engine.setUsesFilterEngine(true);
    QVERIFY(engine.setupData());
    const QStringList hits = search(engine, QStringLiteral("CamelCase"));
    QVERIFY2(hits.contains(QStringLiteral("qthelp://stampwell.help/doc/names.html")), qPrintable(hits.join(' ')));
    // A word that no page holds must find nothing; otherwise the hit above could come from a
    // search that returns everything.
    QVERIFY(search(engine, QStringLiteral("xylophonequark")).isEmpty());
}

void HelpCollectionTest::copiedCollectionSearchesWithoutReindexing()
{
    // An installed copy keeps the files' times; its index made at build
    // time must serve as it is, since the install folder may be read-only.
    TempFolder folder;
    namespace fs = std::filesystem;
    const fs::path from = fs::path(Collection.toStdString()).parent_path();
    const fs::path to = folder.path();
    InstalledHelp::copy(Collection.toStdString(), folder.path());
    // Read before an engine opens the copy, so a rewrite of the index during set-up or search
    // would show.
    const auto indexTime = fs::last_write_time(to / ".Stampwell/fts");

    QHelpEngine engine(QString::fromStdString((to / "Stampwell.qhc").string()));
    engine.setReadOnly(true);
    engine.setUsesFilterEngine(true);
    QVERIFY(engine.setupData());
    const QStringList hits = search(engine, QStringLiteral("CamelCase"));
    QVERIFY2(hits.contains(QStringLiteral("qthelp://stampwell.help/doc/names.html")), qPrintable(hits.join(' ')));
    // The search above has found its page, and the unchanged time shows that it did so without
    // writing the index again.
    QCOMPARE(fs::last_write_time(to / ".Stampwell/fts"), indexTime);

    // The hits come from that index: without it the same copy finds nothing.
    TempFolder bare;
    // Only the collection and its documentation file are copied, without the .Stampwell folder
    // that holds the index.
    for (const char* name : {"Stampwell.qhc", "Stampwell.qch"})
        fs::copy_file(from / name, fs::path(bare.path()) / name);
    QHelpEngine bareEngine(QString::fromStdString(bare.file("Stampwell.qhc")));
    bareEngine.setReadOnly(true);
    // Set-up still succeeds without an index, so the empty result below comes from the search and
    // not from a collection that failed to open.
    QVERIFY(bareEngine.setupData());
    QVERIFY(search(bareEngine, QStringLiteral("CamelCase")).isEmpty());
}

// Creates the application object that the signal waits in search() need for their event loop.
QTEST_MAIN(HelpCollectionTest)
#include "HelpCollectionTest.moc"
