#pragma once
// Each test gets its own program folder, registry file and runtime folder; nothing touches
// the real home.
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace varnelo::test {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return dir_.path() + QStringLiteral("/"); }
    QString programFolder() const { return root() + QStringLiteral("program/"); }  // ends in "/"
    QString registryFile() const { return root() + QStringLiteral("config/varnelo/registry.reg"); }
    QString runtimeFolder() const { return root() + QStringLiteral("runtime/"); }
    QString stateFolder() const { return root() + QStringLiteral("state/"); }  // $XDG_STATE_HOME: the log
    QString homeFolder() const { return root() + QStringLiteral("home/"); }    // $HOME: the browsers' folders

    // Lays out a fresh installation in the program folder.
    void install() const;
    QString databaseFile() const { return programFolder() + QStringLiteral("database.mdb"); }
    QString settingsFile() const { return programFolder() + QStringLiteral("myini.ini"); }

    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);

private:
    QTemporaryDir dir_;
    QByteArray savedConfig_, savedRuntime_, savedData_, savedHome_, savedState_, savedUserHome_;
};

}  // namespace varnelo::test
