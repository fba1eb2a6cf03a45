#include "gui/app/application.h"

#include <QProxyStyle>
#include <cstdio>

namespace varnelo {
namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void Check(const Status& status)
{
    if (!status.ok())
        throw AppError(status.message());
}

void ReportError(const QString& message)
{
    if (Application* app = Application::instance())
        app->handleError(message);
    else
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(message));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Varnelo"));
    setApplicationVersion(QStringLiteral("2.06"));
    setOrganizationName(QStringLiteral("varnelo"));
    InstallApplicationStyle(*this);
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
    app.setStyle(new HintStyle(app.style()->name()));
}

}  // namespace varnelo
