#include "help/HelpBrowser.h"

#include <QHelpEngineCore>

namespace stampwell {

HelpBrowser::HelpBrowser(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), engine_(engine)
{
    setOpenExternalLinks(true);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Style sheets and images come with addresses relative to the page.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() == QLatin1String("qthelp"))
        return engine_ ? QVariant(engine_->fileData(url)) : QVariant();
    return QTextBrowser::loadResource(type, name);
}

}  // namespace stampwell
