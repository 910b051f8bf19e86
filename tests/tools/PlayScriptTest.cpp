// tools/host/play.sh, the session `./dev run` plays: a stop signal to the script stops the host
// cleanly, then the practice server, and the script ends with the host's status; a practice
// server that ends first leaves the host's status standing.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "support/ChildProgram.h"

namespace {

using Seconds = std::chrono::seconds;

std::string testFolder() { return engine::FileUtils::getInstance().getWritablePath(); }

// The script with the tools of this build, as a fresh install in the test's folder.
class PlayScript : public ChildProgram {
public:
    explicit PlayScript(const std::vector<std::string>& arguments)
        : ChildProgram(RONDIVEL_SOURCE_DIR "/tools/host/play.sh", words(arguments),
                       {"XDG_DATA_HOME=" + testFolder() + "play", "TMPDIR=" + testFolder()}) {}

private:
    static std::vector<std::string> words(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {
            std::filesystem::path(RONDIVEL_HOST_PROGRAM).parent_path().string(), "--fresh",
            "--no-autoplay"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }
};

// The fields of /proc/<pid>/stat after the command's name: state first, then the parent.
std::string statusFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos ? "" : line.substr(nameEnd + 2);
}

std::string commandName(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// A zombie has ended; it only waits for its parent.
bool running(pid_t pid) {
    const std::string fields = statusFields(pid);
    return !fields.empty() && fields[0] != 'Z';
}

// The child of `parent` whose command name starts with `name` (names are cut at 15 characters).
pid_t childNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string file = entry.path().filename().string();
        if (file.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(file);
        const std::string fields = statusFields(pid);
        if (fields.size() > 2 && std::stoi(fields.substr(2)) == parent &&
            commandName(pid).rfind(name.substr(0, 15), 0) == 0) {
            return pid;
        }
    }
    return -1;
}

TEST(PlayScript, AStopSignalEndsTheHostCleanlyThenTheServerAndTheScriptWithTheHostsStatus) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        PlayScript script({"--seconds", "60"});
        ASSERT_TRUE(script.waitForErrorLine("host: logged in")) << script.errorText();
        const pid_t host = childNamed(script.pid(), "rondivel_host");
        const pid_t server = childNamed(script.pid(), "rondivel_practice_server");
        ASSERT_GT(host, 0);
        ASSERT_GT(server, 0);
        script.signal(number);
        EXPECT_EQ(script.exitStatus(Seconds(30)), 0);
        const std::string log = script.allOf(true);
        EXPECT_NE(log.find("host: stopping: a signal"), std::string::npos) << log;
        EXPECT_NE(log.find("host: stopped"), std::string::npos) << log;
        EXPECT_FALSE(running(host));
        EXPECT_FALSE(running(server));
    }
}

TEST(PlayScript, APracticeServerThatEndsFirstLeavesTheHostsStatus) {
    PlayScript script({"--seconds", "4"});
    ASSERT_TRUE(script.waitForErrorLine("host: logged in")) << script.errorText();
    const pid_t server = childNamed(script.pid(), "rondivel_practice_server");
    ASSERT_GT(server, 0);
    kill(server, SIGTERM);
    EXPECT_EQ(script.exitStatus(Seconds(30)), 0);
    const std::string log = script.allOf(true);
    EXPECT_NE(log.find("host: stopping: the time is up"), std::string::npos) << log;
    EXPECT_EQ(log.find("unbound variable"), std::string::npos) << log;
}

}  // namespace
