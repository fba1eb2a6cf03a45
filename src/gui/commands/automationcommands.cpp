#include "gui/commands/automationcommands.h"

#include "core/bookmarks/bookmarkstore.h"
#include "core/common/log.h"
#include "core/platform/automationprotocol.h"
#include "core/platform/instancechannel.h"
#include "core/search/automationsearch.h"
#include "gui/commands/commandcontext.h"
#include "gui/dialogs/searchdialog.h"
#include "gui/mainwindow/libraryview.h"
#include "gui/mainwindow/sessioncontroller.h"
#include "gui/widgets/commandguard.h"

#include <QComboBox>
#include <QDateTime>
#include <cmath>

namespace varnelo {

using namespace automation;

namespace {

// An error of the window's code becomes the error answer; it must not unwind through the
// socket's signal.
template <class F>
QJsonObject Answering(F serve)
{
    try {
        return serve();
    } catch (const AppError& e) {
        return ErrorAnswer(e.message());
    } catch (const std::exception& e) {
        return ErrorAnswer(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

void AutomationCommands::serveOn(InstanceChannel& channel)
{
    channel.setHandler(kAddUrl, [this](const QJsonObject& request) { return addUrl(request); });
    channel.setHandler(kMySearch, [this](const QJsonObject& request) { return mySearch(request); });
    channel.setHandler(kVisit, [this](const QJsonObject& request) { return visit(request); });
}

QJsonObject AutomationCommands::addUrl(const QJsonObject& request)
{
    const Result<PageToAdd> page = ReadAddUrlRequest(request);
    if (!page)
        return ErrorAnswer(page.error(), kBadRequest);
    return Answering([&] {
        // Kept as the pending page: when nobody is logged in or another dialog is up, the add
        // command does nothing now and the next one (or the next login) takes them.
        LogEvent(QStringLiteral("A client hands in a page to add"),
                 page->title + QStringLiteral(" <") + page->address + u'>');
        c_.session().pendingTitle = page->title;
        c_.session().pendingAddress = page->address;
        addPendingBookmark_();
        return SuccessAnswer();
    });
}

QJsonObject AutomationCommands::mySearch(const QJsonObject& request)
{
    return Answering([&] {
        // Nobody chosen in the user box: only the empty end row.
        std::optional<QString> user;
        if (c_.session().userBox()->currentIndex() >= 0)
            user = c_.session().currentUser();
        return AnswerMySearch(request, c_.db(), user, c_.library().sort(), [this](const MySearchRequest& asked) {
            SearchDialog* dialog = c_.searchDialog();
            if (asked.kind == static_cast<int>(SearchListKind::Keyword))
                dialog->takeKeywords(asked.keywords);
            return dialog->currentInputs();
        });
    });
}

QJsonObject AutomationCommands::visit(const QJsonObject& request)
{
    const QJsonValue idValue = request.value(kId);
    const double number = idValue.toDouble();
    // Ids are whole numbers from 1 up; JSON carries them as doubles, exact up to 2^53.
    if (!idValue.isDouble() || number < 1 || number > 9007199254740992.0 || number != std::floor(number))
        return ErrorAnswer(QStringLiteral("visit needs the bookmark's id as a whole number."), kBadRequest);
    return Answering([&] {
        if (!c_.session().loggedIn())
            return ErrorAnswer(QStringLiteral("Nobody is logged in to Varnelo: log in, then open the bookmark again."));
        // The same count as opening the bookmark in the window: one more visit, stamped now.
        const Status counted = BookmarkStore(c_.db()).recordVisit(
            c_.session().currentUser(), static_cast<qint64>(number), QDateTime::currentDateTime());
        if (!counted.ok())
            return ErrorAnswer(counted.error());
        return SuccessAnswer();
    });
}

}  // namespace varnelo
