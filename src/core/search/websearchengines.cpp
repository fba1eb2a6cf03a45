#include "core/search/websearchengines.h"

#include "core/platform/inifile.h"

#include <algorithm>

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
    // A count cannot name more engines than the file has sections: a count of two billion (a
    // damaged or hostile file, perhaps from a restored backup) would otherwise fill the memory.
    const qint64 count = std::clamp<qint64>(ini->readInteger(QStringLiteral("sum total"), QStringLiteral("count"), 0),
                                            0, ini->sections().size());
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
