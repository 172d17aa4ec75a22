#include "help/HelpViewerService.h"

#include <QDesktopServices>
#include <QUrl>

#include "help/ApplicationHelp.h"
#include "help/HelpCacheFolder.h"
#include "help/HelpViewer.h"

namespace stampwell {

HelpViewerService::HelpViewerService(ProgramPlaces& places) : places_(places) {}

HelpViewerService::~HelpViewerService()
{
    // Requests after this point find no service rather than a dead one.
    if (ApplicationHelp::service() == this)
        ApplicationHelp::setService(nullptr);
}

HelpViewer* HelpViewerService::open(const std::string& helpFile)
{
    if (viewer_ && file_ == helpFile && viewer_->isReady())
        return viewer_.get();
    // Looked for again at every request while it is not there: the help may
    // have been installed, or repaired, since.
    auto viewer = std::make_unique<HelpViewer>(helpFile, HelpCacheFolder::forCollection(helpFile, places_));
    if (viewer_ && file_ == helpFile && viewer->collection() == viewer_->collection())
        return viewer_.get();  // the window that says so stays as it is
    if (viewer_ && viewer_->isVisible())
        viewer->setGeometry(viewer_->geometry());
    viewer_ = std::move(viewer);
    file_ = helpFile;
    return viewer_.get();
}

bool HelpViewerService::request(const std::string& helpFile, const HelpRequest& request)
{
    if (request.command == HelpRequest::Command::Release) {
        viewer_.reset();
        file_.clear();
        return true;
    }
    HelpViewer* viewer = open(helpFile);
    switch (request.command) {
    case HelpRequest::Command::Contents: return viewer->showContents();
    case HelpRequest::Command::ShowFile: return viewer->showFile();
    case HelpRequest::Command::Macro:
        if (request.macro != HelpRequest::SearchMacro)
            return false;
        return viewer->showSearch();
    case HelpRequest::Command::Topic: return viewer->showTopic(QString::number(request.topic));
    case HelpRequest::Command::Release: break;
    }
    return false;
}

bool HelpViewerService::openUrl(const std::string& url)
{
    // Hands the address to the desktop and returns at once.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace stampwell
