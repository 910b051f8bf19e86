// The game's figures in the engine's statistics display: live engine nodes and sprites, counted
// by the engine's constructor and destructor hooks, and what the current world frame holds,
// read from the data hub. The display reads on the main thread; a node may be made on any.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "Util/ISingleton.h"
#include "engine/Director.h"
#include "engine/Types.h"

class FrameCacheManager;

class ObjectCountStat : public ISingleton<ObjectCountStat> {
public:
    // Both counters to 0, and the engine's hooks to the counting functions below. The launch
    // calls it before the first node is made.
    void init();

    std::atomic<int> nodeCount{0};
    std::atomic<int> spriteCount{0};
};

void increaseNodeCount();
void decreaseNodeCount();
void increaseSpriteCount();
void decreaseSpriteCount();
int getNodeCount();
int getSpriteCount();

// What one world frame holds, read in one pass under the snapshot cache's lock.
struct WorldFigures {
    unsigned long snacks = 0;
    unsigned long viruses = 0;
    unsigned long weights = 0;
    unsigned long otherBalls = 0;
    unsigned long selfBalls = 0;
    // Snapshots waiting in the cache.
    unsigned long buffered = 0;
    // The view's centre.
    engine::Vec2 selfPosition;
};

WorldFigures readWorldFigures(const FrameCacheManager& cache);

// The figures of the data hub's current frame, created on first use.
unsigned long getSnackCount();
unsigned long getVirusCount();
unsigned long getWeightCount();
unsigned long getOtherPlayerBallCount();
unsigned long getSelfBallCount();
unsigned long getClientBuffSize();
// The selector's game server; "" without a selector.
std::string getServerIP();
engine::Vec2 getSelfPosition();

// The display's two lines: the draw counters with the node and sprite counts, then the frame
// rate, the server and the world figures.
std::vector<std::string> formatStatistics(const engine::Director::FrameStatistics& frame, int nodes,
                                          int sprites, const std::string& serverIP,
                                          const WorldFigures& world);
// The same lines from the counters and the data hub: the engine's statistics display calls it
// each time it refreshes.
std::vector<std::string> statisticsLines(const engine::Director::FrameStatistics& frame);
