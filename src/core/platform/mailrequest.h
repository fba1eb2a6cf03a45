#pragma once
// A message handed to the desktop's mail program, and the argument list of xdg-email that
// carries it: every value one argument, never a shell command line.
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace varnelo {

struct MailRequest {
    QString to;  // empty: the user picks the recipient in the mail program
    QString subject;
    QString body;
    QStringList attachments;  // full paths

    bool operator==(const MailRequest&) const = default;
};

inline constexpr QLatin1StringView kMailProgram{"xdg-email"};

// "--utf8", the subject, the body and each attachment after its option, the recipient last.
QStringList MailArguments(const MailRequest& request);

}  // namespace varnelo
