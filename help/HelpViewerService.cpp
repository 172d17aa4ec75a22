#include "help/HelpViewerService.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include "help/ApplicationHelp.h"
#include "help/HelpViewer.h"

namespace stampwell {

namespace {

constexpr const char* SearchMacro = "SEARCH()";

}  // namespace

HelpViewerService::HelpViewerService() = default;

HelpViewerService::~HelpViewerService()
{
    // Requests after this point find no service rather than a dead one.
    if (ApplicationHelp::service() == this)
        ApplicationHelp::setService(nullptr);
}

HelpViewer* HelpViewerService::open(const std::string& helpFile)
{
    if (viewer_ && file_ == helpFile)
        return viewer_.get();
    viewer_.reset();
    file_.clear();
    auto viewer = std::make_unique<HelpViewer>(QFile::decodeName(QByteArray::fromStdString(helpFile)));
    // A missing or unreadable help file shows nothing at all.
    if (!viewer->isReady())
        return nullptr;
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
    if (!viewer)
        return false;
    switch (request.command) {
    case HelpRequest::Command::Contents:
        viewer->showContents();
        return true;
    case HelpRequest::Command::ShowFile:
        viewer->showFile();
        return true;
    case HelpRequest::Command::Macro:
        if (request.macro != SearchMacro)
            return false;
        viewer->showSearch();
        return true;
    case HelpRequest::Command::Topic:
        return viewer->showTopic(QString::number(request.topic));
    case HelpRequest::Command::Release:
        break;
    }
    return false;
}

bool HelpViewerService::openUrl(const std::string& url)
{
    // Hands the address to the desktop and returns at once.
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace stampwell
