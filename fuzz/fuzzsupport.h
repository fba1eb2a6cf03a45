#pragma once
// What every harness needs: a failed property that stops the run loudly, and a scratch folder
// private to the process for readers that only take file names.
#include <QByteArray>
#include <QString>

namespace varnelo::fuzz {

// Prints the broken property and aborts, so libFuzzer keeps the input and a replay fails.
[[noreturn]] void PropertyBroken(const char* expression, const char* file, int line, const QString& detail);

// An empty folder of its own for this process, removed at exit.
QString ScratchFolder();

// Writes `bytes` to `name` in the scratch folder and gives its full path.
QString WriteScratchFile(const QString& name, const QByteArray& bytes);

}  // namespace varnelo::fuzz

#define FUZZ_REQUIRE(condition, detail)                                                                                \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::varnelo::fuzz::PropertyBroken(#condition, __FILE__, __LINE__, (detail));                                 \
    } while (false)
