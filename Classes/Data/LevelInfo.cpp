#include "Data/LevelInfo.h"

#include "Data/ConfigLoader.h"
#include "Data/TableCells.h"

bool LevelInfo::init() {
    _data.clear();
    ConfigLoader loader;
    if (!loader.parseFile("res/configuration/LevelInfo.csv")) {
        return false;
    }
    for (const auto& [key, cells] : loader.getData()) {
        LevelInfoItem item;
        item.level = unsignedOf(key);
        item.exp = static_cast<double>(unsignedCell(cells, 0));
        _data[item.level] = item;
    }
    return true;
}
