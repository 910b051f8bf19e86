// The native side of the bridge to the app's Java part: every call into Java is a static
// method of the one bridge class, looked up through checkJNI. A missing method is never fatal,
// and neither is a Java exception: both count as no answer.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/JniHelper.h"

// The Java class whose static methods the library calls.
inline constexpr const char* kBridgeClassPath = "com/tolv/zup/ZqJni";

class JniController {
public:
    // Created on first use and kept for the process lifetime.
    static JniController* getInstance();

    // The bridge's static method `method` with the JNI signature `signature`, the calling thread
    // attached when needed. An empty record, and a warning, when it is missing.
    static engine::JniMethodInfo checkJNI(const char* method, const char* signature);

    // Calls of the bridge's static methods, skipped when the method is missing. Text arguments
    // travel as Java strings; a Java exception is logged and cleared. callVoid answers whether
    // the call ran to its end; callString answers "" and callBoolean false when it did not.
    static bool callVoid(const char* method, const char* signature,
                         const std::vector<std::string>& arguments = {});
    static std::string callString(const char* method, const char* signature);
    static bool callBoolean(const char* method, const char* signature);

    // The app version; a non-empty answer is kept and never asked for again. Any thread: the
    // telemetry record asks for it on the network thread, the loading screen on the main one.
    std::string getVersion();
    void killGame();
    void setUserId(std::string id);

private:
    JniController() = default;

    std::mutex _versionMutex;
    std::string _version;
};

// The device's identifier, asked every time; "" when Java does not answer.
std::string GetDeviceUid();
std::string GetVer();
// Always "android".
std::string GetPlatform();
