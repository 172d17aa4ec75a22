// Build step: writes the full-text search index of a help collection beside
// it, so that the installed help can be searched from a folder nobody may
// write to.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    // Runs on build machines without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s COLLECTION.qhc\n", argv[0]);
        return 2;
    }
    const QString collection = QFile::decodeName(argv[1]);
    QHelpEngineCore engine(collection);
    engine.setUsesFilterEngine(true);
    if (!QFileInfo(collection).isFile() || !engine.setupData()) {
        std::fprintf(stderr, "cannot open help collection %s: %s\n", argv[1], qPrintable(engine.error()));
        return 1;
    }

    QHelpSearchEngine search(&engine);
    bool finished = false;
    QObject::connect(&search, &QHelpSearchEngine::indexingFinished, &app, [&] {
        finished = true;
        app.quit();
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    search.reindexDocumentation();
    app.exec();

    const QFileInfo info(collection);
    const QString index = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("/fts");
    if (!finished || !QFileInfo(index).isFile()) {
        std::fprintf(stderr, "no search index written for %s\n", argv[1]);
        return 1;
    }
    return 0;
}
