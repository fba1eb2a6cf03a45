// varnelo-host: started by the browser for the Varnelo extension.
#include "core/platform/instancechannel.h"
#include "core/platform/paths.h"
#include "core/platform/registry.h"
#include "host/nativehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

using namespace varnelo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The program beside the host, unless the environment names another (for packagers and tests).
    QString program = qEnvironmentVariable("VARNELO_HOST_PROGRAM");
    if (program.isEmpty())
        program = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("varnelo"));
    Registry registry(Registry::defaultFile());
    NativeHost host(InstanceChannel::defaultSocketPath(), registry, program);
    host.programFolder = ResolveProgramFolder(QString(), QFileInfo(program).absolutePath());
    return host.run(STDIN_FILENO, STDOUT_FILENO);
}
