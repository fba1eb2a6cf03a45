#pragma once
// The web search engines of search.ini: section "sum total" key "count", then one section
// "engine<i>" per engine with "title", "selected" ("true" or not), and the address pieces
// "string1" and "string2" that enclose the words searched for.
#include "core/common/result.h"

#include <QList>
#include <QString>

namespace varnelo {

struct WebSearchEngine {
    QString title;
    bool selected = false;
    QString addressBefore;  // "string1"
    QString addressAfter;   // "string2"

    // The address that searches for the words, which go in as typed.
    QString addressFor(const QString& words) const { return addressBefore + words + addressAfter; }
};

class WebSearchEngines {
public:
    // The engines in the file's order; an unreadable file is an error.
    static Result<QList<WebSearchEngine>> load(const QString& searchIniPath);
    // Writes selected[i] as engine i's "selected"; every other key of the file stays.
    static Status saveSelection(const QString& searchIniPath, const QList<bool>& selected);
};

}  // namespace varnelo
