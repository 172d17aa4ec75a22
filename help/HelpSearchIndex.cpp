#include "help/HelpSearchIndex.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpSearchEngine>
#include <memory>
#include <string>

#include "platform/CacheFolder.h"
#include "platform/ErrorCodes.h"

namespace stampwell {

namespace {

// Kept in the cache's copy: which installed collection it was made from.
const QString CopiedFromKey = QStringLiteral("StampwellCopiedFrom");

// The installed collection as it is now; a copy made from another state of
// it is made again.
QString identity(const QFileInfo& collection)
{
    return QStringLiteral("%1 %2").arg(collection.size()).arg(collection.lastModified().toMSecsSinceEpoch());
}

}  // namespace

HelpSearchIndex::HelpSearchIndex(QHelpEngineCore* collection, const QString& cacheFolder, QObject* parent)
    : QObject(parent)
{
    QHelpEngineCore* searched = nullptr;
    if (!installedIndexIsCurrent(collection) && !cacheFolder.isEmpty()) {
        if (QHelpEngineCore* copy = openCacheCopy(collection, cacheFolder)) {
            searched = copy;
            source_ = Source::Cache;
        }
    }
    if (source_ == Source::Installed) {
        // The search brings its index up to date each time its collection is
        // set up again, and Qt's help sets a collection up again on its own
        // (the first use of its filters does): never for the installed one,
        // which is only read. The search gets a collection object of its
        // own, and every receiver of that object's setups is cut off: Qt
        // 6.8's search listens through an object of its own, which a
        // disconnect from the search itself does not reach.
        searched = new QHelpEngineCore(collection->collectionFile(), this);
        searched->setReadOnly(true);
        searched->setUsesFilterEngine(collection->usesFilterEngine());
        // Set up as the viewer's was; should it fail, nothing is found.
        (void)searched->setupData();
        engine_ = new QHelpSearchEngine(searched, this);
        disconnect(searched, &QHelpEngineCore::setupFinished, nullptr, nullptr);
        return;
    }
    engine_ = new QHelpSearchEngine(searched, this);
    // Setting the copy up once more starts the indexing, which writes only
    // what is missing or older than the documentation.
    searched->setupData();
}

HelpSearchIndex::~HelpSearchIndex()
{
    // Stops its indexing before the collection it indexes goes.
    delete engine_;
}

QString HelpSearchIndex::indexFolder(const QString& collectionFile)
{
    const QFileInfo info(collectionFile);
    return info.absolutePath() + QStringLiteral("/.") + info.completeBaseName();
}

bool HelpSearchIndex::installedIndexIsCurrent(QHelpEngineCore* collection)
{
    // Made by the build after the documentation, and installed with the
    // files' times kept: newer than every documentation file it covers.
    const QFileInfo index(indexFolder(collection->collectionFile()) + QStringLiteral("/fts"));
    if (!index.isFile() || index.size() == 0)
        return false;
    const QStringList names = collection->registeredDocumentations();
    for (const QString& name : names) {
        const QFileInfo documentation(collection->documentationFileName(name));
        if (!documentation.isFile() || documentation.lastModified() > index.lastModified())
            return false;
    }
    return !names.isEmpty();
}

QHelpEngineCore* HelpSearchIndex::openCacheCopy(QHelpEngineCore* collection, const QString& folder)
{
    const QFileInfo installed(collection->collectionFile());
    const QString from = identity(installed);
    const QString copyFile = folder + QLatin1Char('/') + installed.fileName();
    const auto open = [this, &copyFile] {
        auto copy = std::make_unique<QHelpEngineCore>(copyFile, this);
        copy->setReadOnly(false);
        copy->setUsesFilterEngine(true);
        return copy;
    };

    // The folder is used as it is only when it is a folder of the user's own
    // that nobody else may write: a link there (to a folder of the user's
    // notes, say) is never written through.
    const std::string folderBytes = QFile::encodeName(folder).toStdString();
    std::unique_ptr<QHelpEngineCore> copy;
    if (CacheFolder::usable(folderBytes) == syserr::Success) {
        copy = open();
        if (QFileInfo(copyFile).isFile() && copy->setupData() && copy->customValue(CopiedFromKey).toString() == from)
            return copy.release();
        copy.reset();
    }

    // Made from another state of the collection, damaged, or not a folder
    // of the user's own: made again, and its index with it, in a folder
    // emptied (or made) without following a link.
    if (CacheFolder::remake(folderBytes) != syserr::Success || !collection->copyCollectionFile(copyFile))
        return nullptr;
    copy = open();
    if (!copy->setupData() || !copy->setCustomValue(CopiedFromKey, from))
        return nullptr;
    return copy.release();
}

}  // namespace stampwell
