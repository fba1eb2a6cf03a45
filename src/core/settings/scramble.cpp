#include "core/settings/scramble.h"

namespace varnelo {

Result<QByteArray> DecodeNumberForm(const QByteArray& text)
{
    QByteArray out;
    qsizetype runStart = -1;
    qint64 number = 0;
    bool tooBig = false;

    // Ends the pending run at position end, if there is one.
    auto finishRun = [&](qsizetype end) -> Status {
        if (runStart < 0)
            return Status::success();
        if (tooBig)
            return makeError(u'\'' + QString::fromLatin1(text.mid(runStart, end - runStart))
                             + QLatin1StringView("' is not a valid integer value"));
        out.append(char(quint8(number % 256)));
        runStart = -1;
        number = 0;
        return Status::success();
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (runStart < 0)
                runStart = i;
            // Once too big the value no longer matters, only the run's text for the message.
            if (!tooBig) {
                number = number * 10 + (c - '0');
                tooBig = number > 2147483647;
            }
            continue;
        }
        if (Status st = finishRun(i); !st)
            return st.error();
    }
    if (Status st = finishRun(text.size()); !st)
        return st.error();
    return out;
}

Result<QString> ScrambleText(const QString& text, const QString& key, bool numberForm)
{
    QByteArray bytes = text.toUtf8();
    // Only a stored value is in number form. A password to be stored is taken as typed, so that
    // one beginning with "#" reads back the same and can never fail to be stored.
    if (!numberForm && bytes.startsWith('#')) {
        Result<QByteArray> decoded = DecodeNumberForm(bytes);
        if (!decoded)
            return decoded.error();
        bytes = std::move(decoded).value();
    }

    const QByteArray keyBytes = key.toUtf8();
    if (!keyBytes.isEmpty())
        for (qsizetype j = 0; j < bytes.size(); ++j)
            bytes[j] = char(bytes[j] ^ keyBytes[j % keyBytes.size()]);

    if (!numberForm)
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size() * 4);
    for (const char b : bytes)
        out += u'#' + QString::number(quint8(b));
    return out;
}

}  // namespace varnelo
