// The desktop host: stands in for the app's launcher. It makes the Java VM with the project's
// Java side, calls the library's start hook and launch (whose loading screen starts the game's
// own start-up road), then runs the engine's frame loop at 60 Hz of wall-clock time, headless,
// logging screen and state changes. It ends when the game asks Java to quit, after --seconds,
// or on SIGINT, SIGTERM or SIGHUP, and stops the hub's connection before it leaves.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Data/DataManager.h"
#include "Server/RemoteDataSource.h"
#include "StartHook.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "tools/host/AutoPlayer.h"
#include "tools/host/HostOptions.h"
#include "tools/host/JavaRuntime.h"
#include "tools/host/Screens.h"
#include "tools/host/SessionWatcher.h"

namespace {

using WallClock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal: the settings are saved as on any other stop.
    sigaction(SIGHUP, &action, nullptr);
}

// A new writable folder under the temporary folder, for a run that plays as a fresh install;
// removed with everything in it when the host ends.
class FreshWritableFolder {
public:
    FreshWritableFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "rondivel-host-XXXXXX").string();
        if (!error && mkdtemp(pattern.data())) {
            _path = pattern;
        }
    }
    ~FreshWritableFolder() {
        std::error_code ignored;
        if (!_path.empty()) {
            std::filesystem::remove_all(_path, ignored);
        }
    }
    FreshWritableFolder(const FreshWritableFolder&) = delete;
    FreshWritableFolder& operator=(const FreshWritableFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

// Every connection goes to the given server instead of the one the client is built for.
void pointClientAt(const std::string& host, const std::string& port) {
    DataManager::instance().setConnectionFactory([host, port](const std::string&) {
        return std::make_shared<RemoteDataSource>(host, port);
    });
    engine::log("host: the client plays on %s:%s", host.c_str(), port.c_str());
}

// Why the loop should end now, or null.
const char* stopReason(WallClock::time_point deadline, bool limited) {
    if (stopSignal != 0) {
        return "a signal";
    }
    if (isJavaQuitRequested()) {
        return "the game quit";
    }
    if (limited && WallClock::now() >= deadline) {
        return "the time is up";
    }
    return nullptr;
}

void runFrames(const HostOptions& options) {
    engine::Director* director = engine::Director::getInstance();
    const auto interval = std::chrono::duration_cast<WallClock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    const WallClock::time_point deadline = WallClock::now() + std::chrono::seconds(options.seconds);
    SessionWatcher watcher;
    AutoPlayer player;
    WallClock::time_point next = WallClock::now();
    for (;;) {
        director->mainLoop();
        watcher.afterFrame();
        if (options.autoplay) {
            player.afterFrame(director->getDeltaTime());
        }
        if (const char* reason = stopReason(deadline, options.seconds > 0)) {
            engine::log("host: stopping: %s", reason);
            return;
        }
        next += interval;
        const WallClock::time_point now = WallClock::now();
        // A host that fell behind (a debugger, a loaded machine) does not race to catch up.
        if (next < now - interval) {
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const HostOptions options = HostOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.outcome == HostOptions::Outcome::Help) {
        std::fputs(HostOptions::usage(), stdout);
        return 0;
    }
    if (options.outcome == HostOptions::Outcome::Bad) {
        std::fprintf(stderr, "rondivel_host: %s\n%s", options.problem.c_str(),
                     HostOptions::usage());
        return 2;
    }
    catchStopSignals();

    // Before anything reads the writable folder: the Java side and the key-value store.
    std::unique_ptr<FreshWritableFolder> fresh;
    if (options.fresh) {
        fresh = std::make_unique<FreshWritableFolder>();
        if (fresh->path().empty()) {
            std::fprintf(stderr, "rondivel_host: no temporary folder could be made\n");
            return 1;
        }
        engine::FileUtils::getInstance().setWritablePath(fresh->path());
        engine::log("host: a fresh install in %s", fresh->path().c_str());
    }
    std::string problem;
    const JavaSettings java{RONDIVEL_HOST_CLASS_PATH, RONDIVEL_HOST_LIBRARY,
                            engine::FileUtils::getInstance().getWritablePath()};
    if (!startJavaRuntime(java, problem)) {
        std::fprintf(stderr, "rondivel_host: %s\n", problem.c_str());
        return 1;
    }
    rondivel_app_init();
    engine::Application* app = engine::Application::getInstance();
    if (!app || app->run() != 0) {
        std::fprintf(stderr, "rondivel_host: the launch failed\n");
        return 1;
    }
    // Nothing would ever show, and nothing would come to change that.
    if (!currentScreen()) {
        std::fprintf(stderr, "rondivel_host: the first screen could not be made\n");
        return 1;
    }
    // After the launch, as in the app: the hub takes the screen size of the view then. The
    // loading screen starts the hub in its first frame, so the factory is in place before it.
    if (!options.serverHost.empty()) {
        pointClientAt(options.serverHost, options.serverPort);
    }
    runFrames(options);
    DataManager::instance().stop();
    // Nothing is left for the store to write at exit, when a fresh folder is gone.
    engine::UserDefault::getInstance().flush();
    engine::log("host: stopped");
    return 0;
}
