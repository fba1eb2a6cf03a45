/*
 * Builds the e-mail that carries chosen bookmarks. PrepareBookmarkMail formats each bookmark as
 * one line and writes all the lines to the exchange file. Only when that write succeeds does it
 * fill a MailRequest, whose body comes from BookmarkMailBody and whose attachment is the file. A
 * failed write returns its error and no message.
 */
#include "core/exchange/bookmarkmail.h"

#include "core/exchange/textimport.h"

#include <QFileInfo>

namespace varnelo {

QString BookmarkMailBody(const QList<BookmarkFields>& bookmarks)
{
    QString body =
        QStringLiteral("    Bookmarks you want are as following. If you have Varnelo installed (if not, "
                       "please visit ")
        + kProductSite
        + QStringLiteral(" and download it),you can import bookmarks by following steps. firstly save the attachment "
                         "of the email as a file,then open Import & Export menu,select Import from AscII Text File "
                         "option,select file that you have just saved,and finally Click Execute button.")
        + QStringLiteral("\n\n\n");
    // With an empty list the body ends right after the instructions and the three line feeds.
    for (const BookmarkFields& b : bookmarks)
        body += b.title + QStringLiteral(":  ") + b.address + u'\n';
    return body;
}

Result<MailRequest> PrepareBookmarkMail(const QList<BookmarkFields>& bookmarks, const QString& exchangeFile)
{
    QStringList lines;
    lines.reserve(bookmarks.size());
    for (const BookmarkFields& b : bookmarks)
        lines << FormatBookmarkLine(b);
    // The file is written before the message is built, so a message is never handed out for a file
    // that failed to be written.
    if (Status written = WriteBookmarkLines(exchangeFile, lines); !written.ok())
        return written.error();
    MailRequest mail;
    mail.to = kMailPlaceholderRecipient;
    mail.subject = QStringLiteral("Hi! Here are the bookmarks you want");
    mail.body = BookmarkMailBody(bookmarks);
    // The absolute path lets the mail program find the file whatever its working folder is.
    mail.attachments << QFileInfo(exchangeFile).absoluteFilePath();
    return mail;
}

}  // namespace varnelo
