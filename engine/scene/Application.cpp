/*
 * Keeps a handle to the most recently constructed application and forwards background and
 * foreground events to it. Destroying an older application leaves a newer one's handle in place,
 * and run returns 0 whatever the launch handler answers.
 */
#include "engine/scene/Application.h"

#include "engine/input/Input.h"

namespace ae {
namespace {
Application* g_shared = nullptr;
}

Application::Application() { g_shared = this; }
Application::~Application() {
    if (g_shared == this) g_shared = nullptr;
}
Application* Application::shared() { return g_shared; }

int Application::run() {
    applicationDidFinishLaunching();
    return 0;
}

void Application::enterBackground() {
    TouchDispatcher::instance().cancel();
    if (g_shared) g_shared->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (g_shared) g_shared->applicationWillEnterForeground();
}

} // namespace ae
