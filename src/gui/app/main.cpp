// Entry: one program per desktop user, the main window, and the event loop.
#include "core/install/browserregistration.h"
#include "core/platform/desktoplauncher.h"
#include "core/platform/folderlock.h"
#include "core/platform/instancechannel.h"
#include "core/platform/paths.h"
#include "core/platform/registry.h"
#include "gui/app/application.h"
#include "gui/app/mainwindow.h"
#include "gui/app/readyreport.h"
#include "gui/app/terminationwatch.h"
#include "gui/dialogs/desktopinteraction.h"
#include "gui/dialogs/dialoghost.h"
#include "gui/widgets/titlestrip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>

using namespace varnelo;

namespace {

// For a desktop without a person in front of it: a picture of the screen once the window is up.
void ScheduleScreenshot(const QString& file)
{
    QTimer::singleShot(2000, qApp, [file] {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->grabWindow(0).save(file, "PNG"))
            std::printf("Screenshot of the screen written to %s\n", qPrintable(file));
        else
            std::fprintf(stderr, "varnelo: unable to write the screenshot %s\n", qPrintable(file));
        std::fflush(stdout);
    });
}

// "--register" and "--unregister": the browsers' menu entries and host manifests written or
// removed for this program folder, and the program ends.
int RegisterForBrowsers(const QStringList& arguments, bool add)
{
    Registry registry(Registry::defaultFile());
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QString programFolder =
        ResolveProgramFolder(OptionValue(arguments, QStringLiteral("folder")), executableFolder);
    const Status st =
        add ? RegisterBrowserMenuEntries(registry, programFolder, QDir::homePath(), HostExecutableIn(executableFolder))
            : UnregisterBrowserMenuEntries(registry, programFolder, QDir::homePath());
    if (!st.ok()) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(st.message()));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer started;
    started.start();
    // Registering needs no window: only the core's registry and files.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--register" || argument == "--unregister") {
            QCoreApplication core(argc, argv);
            return RegisterForBrowsers(QCoreApplication::arguments(), argument == "--register");
        }
    }
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();

    const QString socketPath = InstanceChannel::defaultSocketPath();
    if (InstanceChannel::bringRunningForward(socketPath))
        return 0;
    InstanceChannel channel(socketPath);
    if (Status st = channel.listen(); !st.ok())
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(st.message()));

    DesktopInteraction interaction;
    DesktopLauncher launcher;
    Registry registry(Registry::defaultFile());
    MainServices services;
    services.programFolder =
        ResolveProgramFolder(OptionValue(arguments, QStringLiteral("folder")), QCoreApplication::applicationDirPath());
    services.interaction = &interaction;
    services.launcher = &launcher;
    services.registry = &registry;

    MainWindow window(services);
    // Held until the program ends; a restore from the command line waits for it to go.
    FolderLock folderLock(services.programFolder);
    if (!folderLock.acquire())
        std::fprintf(stderr, "varnelo: another program works on %s\n", qPrintable(services.programFolder));
    app.setErrorHandler([&window](const QString& message) { window.dialogs().handleError(message); });
    if (window.ended())
        return window.exitCode();
    QObject::connect(&window, &MainWindow::programEnded, &app, &QCoreApplication::exit);
    QObject::connect(&channel, &InstanceChannel::raiseRequested, &window, &MainWindow::bringForward);
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::terminationRequested, &window, &MainWindow::exitProgram);
    window.serveAutomation(channel);

    ReadyReport::watchIfAsked(window.findChild<TitleStrip*>(QStringLiteral("titleStrip")), started);
    window.show();
    const QString screenshot = qEnvironmentVariable("VARNELO_SCREENSHOT");
    if (!screenshot.isEmpty())
        ScheduleScreenshot(screenshot);
    return app.exec();
}
