#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

namespace stampwell {

// Shows the pages of a help collection: qthelp: addresses are read from the
// collection, web addresses go to the desktop's browser. Without a collection
// (null) it shows only the text it is given.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(QHelpEngineCore* engine, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngineCore* engine_;
};

}  // namespace stampwell
