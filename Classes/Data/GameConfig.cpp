/*
 * Runs the three table loads in turn, ignoring what each returns.
 */
#include "Data/GameConfig.h"

void GameConfig::loadConfig() {
    mallList.init();
    levelInfo.init();
    dailySignTreasure.init();
}
