#include "core/search/websearchengines.h"

#include "core/platform/inifile.h"

namespace varnelo {
namespace {

QString EngineSection(int i)
{
    return QStringLiteral("engine") + QString::number(i);
}

}  // namespace

Result<QList<WebSearchEngine>> WebSearchEngines::load(const QString& searchIniPath)
{
    Result<IniFile> ini = IniFile::load(searchIniPath);
    if (!ini.ok())
        return ini.error();
    const qint64 count = ini->readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0);
    QList<WebSearchEngine> engines;
    for (int i = 0; i < count; ++i) {
        const QString section = EngineSection(i);
        engines.append({ini->readString(section, QStringLiteral("title")),
                        ini->readString(section, QStringLiteral("selected")) == u"true",
                        ini->readString(section, QStringLiteral("string1")),
                        ini->readString(section, QStringLiteral("string2"))});
    }
    return engines;
}

Status WebSearchEngines::saveSelection(const QString& searchIniPath, const QList<bool>& selected)
{
    Result<IniFile> loaded = IniFile::load(searchIniPath);
    if (!loaded.ok())
        return loaded.error();
    IniFile& ini = loaded.value();
    for (int i = 0; i < selected.size(); ++i)
        ini.writeString(EngineSection(i), QStringLiteral("selected"),
                        selected.at(i) ? QStringLiteral("true") : QStringLiteral("false"));
    return ini.save();
}

}  // namespace varnelo
