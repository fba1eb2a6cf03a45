#pragma once
// varnelo-cli: the bookmark collection from a script or a terminal, on the core alone.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace varnelo::cli {

enum ExitCode : int {
    Done = 0,
    Failed = 1,
    Usage = 2,
    LoginRefused = 3,  // unknown user or wrong password
};

// Where a run writes and how it asks for the password.
struct CliIo {
    QTextStream& out;  // results only, so that scripts can read them
    QTextStream& err;  // messages, usage and progress
    // Asked only when VARNELO_PASSWORD is not set; nothing means no password could be read.
    std::function<std::optional<QString>()> askPassword;
    // A "\r"-rewritten progress line on err; only for a terminal.
    bool showProgress = false;
    // A new password, asked with the prompt only when VARNELO_NEW_PASSWORD is not set; nothing
    // means none could be read.
    std::function<std::optional<QString>(const QString& prompt)> askNewPassword;
};

// The text of --help.
QString UsageText();
// The manual page (roff) and the bash completion script, written from the same command table.
QString ManPageText();
QString BashCompletionText();

// Runs one command. `arguments` come without the program's own name; `executableFolder`
// takes part in finding the program folder exactly as for the program.
int RunCli(const QStringList& arguments, CliIo& io, const QString& executableFolder);

}  // namespace varnelo::cli
