#pragma once
// E-mailing bookmarks: the chosen bookmarks written to the exchange file, which the receiver
// imports as a text file, and the message that carries it.
#include "core/common/result.h"
#include "core/exchange/textformat.h"
#include "core/platform/mailrequest.h"

#include <QList>
#include <QString>

namespace varnelo {

// Stands in the "To" field until the user names the receiver in the mail program.
inline constexpr QLatin1StringView kMailPlaceholderRecipient{"your.friend@example.com"};
inline constexpr QLatin1StringView kProductSite{"https://varnelo.org"};

// The body: how to import the attachment, three line feeds, then "title:  address" and a line
// feed for each bookmark.
QString BookmarkMailBody(const QList<BookmarkFields>& bookmarks);

// Writes one bookmark line per bookmark to `exchangeFile`, replacing it, and gives the message
// with the file attached. When the file cannot be written, the reason and no message.
Result<MailRequest> PrepareBookmarkMail(const QList<BookmarkFields>& bookmarks, const QString& exchangeFile);

}  // namespace varnelo
