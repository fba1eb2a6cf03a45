/*
 * Helpers shared by the fuzz harnesses: a broken property prints its place, expression and detail,
 * then aborts the process, and scratch files go into one temporary folder that is made on first
 * use and reused by every later call in the process.
 */
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace varnelo::fuzz {

void PropertyBroken(const char* expression, const char* file, int line, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, line, expression, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString ScratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        PropertyBroken("folder.isValid()", __FILE__, __LINE__, QStringLiteral("no scratch folder"));
    // The same path on every call, because the folder is created only once.
    return folder.path();
}

QString WriteScratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = ScratchFolder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        PropertyBroken("write", __FILE__, __LINE__, path);
    return path;
}

}  // namespace varnelo::fuzz
