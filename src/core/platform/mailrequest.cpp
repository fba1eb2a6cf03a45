/*
 * Builds xdg-email's arguments from a MailRequest, each value a separate argument.
 */
#include "core/platform/mailrequest.h"

namespace varnelo {

QStringList MailArguments(const MailRequest& request)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!request.subject.isEmpty())
        arguments << QStringLiteral("--subject") << request.subject;
    if (!request.body.isEmpty())
        arguments << QStringLiteral("--body") << request.body;
    for (const QString& file : request.attachments)
        arguments << QStringLiteral("--attach") << file;
    // An empty recipient is left out, so the mail program asks for one.
    if (!request.to.isEmpty())
        arguments << request.to;
    return arguments;
}

}  // namespace varnelo
