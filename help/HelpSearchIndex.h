#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QHelpEngineCore;
class QHelpSearchEngine;

namespace stampwell {

// The full-text search of a help collection. The index installed beside the
// collection is read where it stands while it is current; otherwise one is
// built in a folder of the user's cache, over a copy of the collection made
// there, or none is built. Qt's search writes its index into a folder it
// derives from the collection's path, and rewrites the collection itself,
// whenever it brings the index up to date; it does so here only on the
// cache's copy, so the installed files are only ever read.
class HelpSearchIndex : public QObject {
public:
    enum class Source {
        Installed,  // the index beside the collection, read where it stands
        Cache,      // an index kept up to date in the user's cache
    };

    // `collection` is set up and read-only; `cacheFolder` may be empty.
    HelpSearchIndex(QHelpEngineCore* collection, const QString& cacheFolder, QObject* parent = nullptr);
    ~HelpSearchIndex() override;

    QHelpSearchEngine* engine() const { return engine_; }
    Source source() const { return source_; }

    // The folder of the index beside a collection file, as Qt's search
    // derives it: ".<name without .qhc>" in the collection's folder.
    static QString indexFolder(const QString& collectionFile);

private:
    static bool installedIndexIsCurrent(QHelpEngineCore* collection);
    QHelpEngineCore* openCacheCopy(QHelpEngineCore* collection, const QString& folder);

    // Qt's result widget deletes the search engine it shows when it goes
    // itself: whichever goes first, the other sees it.
    QPointer<QHelpSearchEngine> engine_;
    Source source_ = Source::Installed;
};

}  // namespace stampwell
