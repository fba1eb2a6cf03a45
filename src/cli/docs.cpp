// Writes the manual page or the bash completion of varnelo-cli from its command table, so that
// both stay in step with the program: varnelo-cli-docs man|bash-completion FILE.
#include "cli/cli.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: varnelo-cli-docs man|bash-completion FILE\n");
        return 2;
    }
    const QByteArray kind = argv[1];
    const QString text = kind == "man"               ? varnelo::cli::ManPageText()
                         : kind == "bash-completion" ? varnelo::cli::BashCompletionText()
                                                     : QString();
    if (text.isEmpty()) {
        std::fprintf(stderr, "varnelo-cli-docs: unknown kind %s\n", argv[1]);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "varnelo-cli-docs: unable to write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
