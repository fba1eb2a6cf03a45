#pragma once
// A per-user store of keys and values in one file: the program's small registry.
// Key paths use "\" between names and match without regard to case.
#include "core/common/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace varnelo {

class Registry {
public:
    // `file` is the store; the default lies under $XDG_CONFIG_HOME/varnelo/.
    explicit Registry(QString file);
    static QString defaultFile();
    QString file() const { return file_; }

    std::optional<QString> readString(const QString& key, const QString& name) const;
    std::optional<qint64> readInteger(const QString& key, const QString& name) const;
    Status writeString(const QString& key, const QString& name, const QString& value);
    Status writeInteger(const QString& key, const QString& name, qint64 value);
    Status deleteValue(const QString& key, const QString& name);
    // Removes the key with its values and every subkey below it.
    Status deleteKey(const QString& key);

    bool keyExists(const QString& key) const;
    QStringList subkeys(const QString& key) const;  // direct children, names only
    QStringList valueNames(const QString& key) const;

private:
    QString file_;
};

}  // namespace varnelo
