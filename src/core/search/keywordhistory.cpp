/*
 * Keeps searched keywords newest first; add trims the text and refuses blank text and anything
 * already present in any case.
 */
#include "core/search/keywordhistory.h"

namespace varnelo {

bool KeywordHistory::contains(const QString& text) const
{
    return entries_.contains(text, Qt::CaseInsensitive);
}

bool KeywordHistory::add(const QString& text)
{
    const QString entry = text.trimmed();
    if (entry.isEmpty() || contains(entry))
        return false;
    entries_.prepend(entry);
    return true;
}

}  // namespace varnelo
