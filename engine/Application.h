// The application base: the game derives from it and the engine calls the launch, background
// and foreground callbacks. It also answers the device's language code.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or null before it exists. A derived class may derive
    // privately: the engine reaches the callbacks through this pointer.
    static Application* getInstance();

    // Called before the view exists; sets the GL context attributes it wants.
    virtual void initGLContextAttrs() {}
    // Returns whether the launch succeeded.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The context attributes, then the launch; 0 on success, 1 when the launch failed.
    int run();

    // The device's two-letter language code ("en" unless set). Thread-safe.
    static std::string getCurrentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);
};

}  // namespace engine
