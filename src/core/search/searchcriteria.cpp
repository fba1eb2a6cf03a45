/*
 * Checks keyword search inputs, reporting an unchosen field before blank keywords; an empty result
 * lets the search run.
 */
#include "core/search/searchcriteria.h"

namespace varnelo {

QString KeywordSearchProblem(const SearchInputs& inputs)
{
    if (!inputs.inTitle && !inputs.inContent && !inputs.inDescription)
        return QStringLiteral("Please select range to search");
    if (inputs.keywords.trimmed().isEmpty())
        return QStringLiteral("Please input text to search");
    return {};
}

}  // namespace varnelo
