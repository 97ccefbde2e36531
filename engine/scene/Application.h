#pragma once
// The application base: registers itself as the shared application when constructed; the engine
// reaches the game's application object only through that handle.
namespace ae {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* shared();

    // Runs the launch handler once.
    int run();
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Background and foreground as the shell reports them: cancel a claimed touch, then the handler.
    static void enterBackground();
    static void enterForeground();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

} // namespace ae
