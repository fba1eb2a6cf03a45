/*
 * Turns an ImportOutcome into sentences for a person. ImportCounts gives the number stored and,
 * when links were left out, their total and each reason that occurred. ImportStoppedMessage tells
 * why and where an import stopped and how much it kept. Both build their counts through Counted,
 * which picks the singular or plural wording.
 */
#include "core/exchange/importoutcome.h"

#include <QStringList>

namespace varnelo {

namespace {

// Only 1 takes the singular wording; 0 and 2 both take the plural, so Counted(0, ...) for the
// stored count gives "0 bookmarks were stored."
QString Counted(int n, const char* one, const char* many)
{
    return QString(QString::number(n) + u' ' + QLatin1StringView(n == 1 ? one : many));
}

}  // namespace

QString ImportCounts(const ImportOutcome& outcome)
{
    QString text = Counted(outcome.stored, "bookmark was stored.", "bookmarks were stored.");
    const SkippedLinks& s = outcome.skipped;
    if (s.total() == 0)
        return text;
    QStringList why;
    if (s.withoutAddress > 0)
        why << Counted(s.withoutAddress, "without an address", "without an address");
    if (s.queries > 0)
        why << Counted(s.queries, "saved search (place:)", "saved searches (place:)");
    if (s.alreadyStored > 0)
        why << Counted(s.alreadyStored, "already stored", "already stored");
    return QString(text + u' ' + Counted(s.total(), "link was skipped: ", "links were skipped: ")
                   + why.join(QStringLiteral(", ")) + u'.');
}

QString ImportStoppedMessage(const ImportOutcome& outcome)
{
    QString text = QStringLiteral("The import stopped");
    if (outcome.stoppedAtLine > 0)
        text += QString(QStringLiteral(" at line ") + QString::number(outcome.stoppedAtLine));
    text += QString(QStringLiteral(": ") + outcome.status.message());
    // A status message that already ends with a full stop keeps it, so the sentence never ends in
    // two.
    if (!text.endsWith(u'.'))
        text += u'.';
    return QString(text + u' '
                   + Counted(outcome.stored, "bookmark was stored before it.", "bookmarks were stored before it."));
}

}  // namespace varnelo
