#pragma once
// Initialisation files with the rules the program's settings rely on: sections and keys
// match without regard to case, lines that are not ours stay as they are, and every write
// replaces the whole file atomically.
#include "core/common/result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace varnelo {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(QString path) : path_(std::move(path)) {}

    // Reads the file; a missing file is an empty one. Text that is not UTF-8 is read as
    // Latin-1 so that no byte is lost. An unreadable file is an error.
    static Result<IniFile> load(const QString& path);
    QString path() const { return path_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    // Decimal, or "$" and hexadecimal digits; anything else gives the fallback.
    qint64 readInteger(const QString& section, const QString& key, qint64 fallback) const;
    // On for any number other than 0.
    bool readBool(const QString& section, const QString& key, bool fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool hasSection(const QString& section) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // Writes the whole file through a temporary file; on failure the old file stays and the
    // error reads "Unable to write to <full path>".
    Status save() const;

    QString toText() const;

private:
    QString path_;
    QStringList lines_;  // the file as read, changed in place
    bool crlf_ = false;  // written back with the line ends it was read with
};

}  // namespace varnelo
