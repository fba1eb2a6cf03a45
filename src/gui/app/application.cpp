/*
 * Sets up the Qt application object: its names, a proxy style with a shorter tooltip delay, and
 * the path errors take to a handler. The constructor routes SetErrorReporter into handleError, and
 * the destructor removes that route. notify catches AppError and std::exception escaping event
 * delivery and passes their text to handleError. handleError calls the handler set by
 * setErrorHandler, or prints to stderr when none is set or a report is already under way.
 */
#include "gui/app/application.h"

#include <QProxyStyle>
#include <cstdio>

namespace varnelo {
namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only the tooltip wake-up delay is changed; every other hint comes from the wrapped style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Varnelo"));
    setApplicationVersion(QStringLiteral("2.06"));
    setOrganizationName(QStringLiteral("varnelo"));
    InstallApplicationStyle(*this);
    SetErrorReporter([this](const QString& message) { handleError(message); });
}

Application::~Application()
{
    SetErrorReporter({});
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& e) {
        handleError(e.message());
    } catch (const std::exception& e) {
        handleError(QString::fromLocal8Bit(e.what()));
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void Application::handleError(const QString& message)
{
    if (!handler_ || reporting_) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(message));
        return;
    }
    reporting_ = true;  // an error inside the error box must not open another one
    try {
        handler_(message);
    } catch (...) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(message));
    }
    reporting_ = false;
}

void InstallApplicationStyle(QApplication& app)
{
    // The proxy wraps a fresh style created from the current style's name, so the look stays the
    // same and only the hint changes.
    app.setStyle(new HintStyle(app.style()->name()));
}

}  // namespace varnelo
