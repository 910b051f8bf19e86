/*
 * Counts live nodes and sprites through engine hooks and turns them, with the contents of the
 * current world frame, into two lines of text. The hooks and the getters share the counters of one
 * singleton. World figures are copied out of the snapshot cache into a WorldFigures, so formatting
 * needs no access to the cache. statisticsLines collects the values and formatStatistics only
 * formats what it is given.
 */
#include "ObjectCountStat.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "Data/DataManager.h"
#include "Data/FrameCacheManager.h"
#include "engine/ObjectHooks.h"

namespace {

ObjectCountStat& counters() { return ISingleton<ObjectCountStat>::instance(); }

WorldFigures hubFigures() {
    return readWorldFigures(ISingleton<DataManager>::instance()._frameCacheManager);
}

// A position the server sent may be anything; the display shows whole units within an int.
int wholeUnits(float coordinate) {
    // NaN and the infinities have no whole value and show as 0. Other values lose their fraction
    // towards zero: 12.9 gives 12 and -12.9 gives -12.
    if (!std::isfinite(coordinate)) {
        return 0;
    }
    // The next float up is 2^31 itself, which no longer fits an int, and casting it would be
    // undefined behaviour. Hence the limits are tested before the cast.
    constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    if (coordinate > kLargest) {
        return std::numeric_limits<int>::max();
    }
    if (coordinate < -kLargest) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(coordinate);
}

__attribute__((format(printf, 1, 2))) std::string formatted(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // The first vsnprintf uses up its argument list, so the second pass needs a copy taken
    // beforehand.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    // The length leaves out the terminator: a text of 6 characters needs 7 bytes, and pop_back
    // drops the seventh again. A formatting error gives an empty string.
    std::string text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    return text;
}

}  // namespace

void ObjectCountStat::init() {
    nodeCount = 0;
    spriteCount = 0;
    // The hooks go in after the reset, so no object they count is wiped out by it. An object made
    // before this point would be subtracted on destruction without ever having been added.
    engine::ObjectHooks::set(
        {&increaseNodeCount, &decreaseNodeCount, &increaseSpriteCount, &decreaseSpriteCount});
}

void increaseNodeCount() { ++counters().nodeCount; }

void decreaseNodeCount() { --counters().nodeCount; }

void increaseSpriteCount() { ++counters().spriteCount; }

void decreaseSpriteCount() { --counters().spriteCount; }

int getNodeCount() { return counters().nodeCount; }

int getSpriteCount() { return counters().spriteCount; }

WorldFigures readWorldFigures(const FrameCacheManager& cache) {
    WorldFigures figures;
    figures.buffered = static_cast<unsigned long>(cache.getBuffSize());
    // The frame reference is used only while the reader lives; the result holds plain copies.
    const FrameCacheManager::Reader reader(cache);
    const client::data_frame& frame = reader.frame();
    figures.snacks = frame.snacks.size();
    figures.viruses = frame.viruses.size();
    figures.weights = frame.weights.size();
    figures.otherBalls = frame.other_balls.size();
    figures.selfBalls = frame.self_balls.size();
    figures.selfPosition = engine::Vec2(frame.sight_center_x, frame.sight_center_y);
    return figures;
}

// This getter and its siblings below each read the whole set of figures for one value, so two
// calls may see different frames.
unsigned long getSnackCount() { return hubFigures().snacks; }

unsigned long getVirusCount() { return hubFigures().viruses; }

unsigned long getWeightCount() { return hubFigures().weights; }

unsigned long getOtherPlayerBallCount() { return hubFigures().otherBalls; }

unsigned long getSelfBallCount() { return hubFigures().selfBalls; }

unsigned long getClientBuffSize() { return hubFigures().buffered; }

std::string getServerIP() {
    const ServerSelector* selector = ISingleton<DataManager>::instance()._serverSelector.load();
    return selector ? selector->getServer() : std::string();
}

engine::Vec2 getSelfPosition() { return hubFigures().selfPosition; }

std::vector<std::string> statisticsLines(const engine::Director::FrameStatistics& frame) {
    // One hubFigures call supplies all the world counts and the position, so they come from the
    // same frame.
    return formatStatistics(frame, getNodeCount(), getSpriteCount(), getServerIP(), hubFigures());
}

std::vector<std::string> formatStatistics(const engine::Director::FrameStatistics& frame, int nodes,
                                          int sprites, const std::string& serverIP,
                                          const WorldFigures& world) {
    // The rate is rounded to one decimal and the frame time to three: 59.94 and 0.01668 show as
    // 59.9 / 0.017.
    return {
        formatted("GL %lu / %lu node %d sprite %d", frame.drawCalls, frame.drawnVertices, nodes,
                  sprites),
        formatted("%.1f / %.3f [%s] snack %lu weight %lu virus %lu other %lu self %lu buff %lu "
                  "[%d : %d]",
                  static_cast<double>(frame.framesPerSecond),
                  static_cast<double>(frame.secondsPerFrame), serverIP.c_str(), world.snacks,
                  world.weights, world.viruses, world.otherBalls, world.selfBalls, world.buffered,
                  wholeUnits(world.selfPosition.x), wholeUnits(world.selfPosition.y)),
    };
}
