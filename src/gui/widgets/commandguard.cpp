/*
 * Keeps one process-wide error reporter, turns a failed status into an AppError, and sends
 * reported messages to the installed handler, or to stderr while none is installed.
 */
#include "gui/widgets/commandguard.h"

#include <cstdio>

namespace varnelo {
namespace {

std::function<void(const QString&)>& reporter()
{
    static std::function<void(const QString&)> installed;
    return installed;
}

}  // namespace

void Check(const Status& status)
{
    if (!status.ok())
        throw AppError(status.message());
}

void ReportError(const QString& message)
{
    if (reporter())
        reporter()(message);
    else
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(message));
}

void SetErrorReporter(std::function<void(const QString&)> handler)
{
    reporter() = std::move(handler);
}

}  // namespace varnelo
