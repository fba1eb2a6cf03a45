#include "support/windowfixture.h"

#include "app/application.h"

#include <QCoreApplication>
#include <QTest>

namespace varnelo::test {

Tjxqmr_main& WindowFixture::createWindow()
{
    MainServices services;
    services.programFolder = env.programFolder();
    services.interaction = &script;
    services.launcher = &launcher;
    services.registry = registry.get();
    window_ = std::make_unique<Tjxqmr_main>(services);
    if (Application* app = Application::instance())
        app->setErrorHandler([w = window_.get()](const QString& message) { w->HandleError(message); });
    return *window_;
}

Tjxqmr_main& WindowFixture::showWindow()
{
    if (!window_)
        createWindow();
    window_->show();
    for (int i = 0; i < 50 && !window_->initialised && !window_->ended(); ++i)
        settle(1);
    return *window_;
}

void WindowFixture::destroyWindow()
{
    if (Application* app = Application::instance())
        app->setErrorHandler({});
    window_.reset();
}

void WindowFixture::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void WindowFixture::TearDown()
{
    destroyWindow();
    script.verifyAllUsed();
}

}  // namespace varnelo::test
