#include "Data/DailySignTreasure.h"

#include "Data/ConfigLoader.h"
#include "Data/TableCells.h"

bool DailySignTreasure::init() {
    _data.clear();
    ConfigLoader loader;
    if (!loader.parseFile("res/configuration/Sign.csv")) {
        return false;
    }
    for (const auto& [key, cells] : loader.getData()) {
        DailySignTreatureItem item;
        item.day = unsignedOf(key);
        // Every cell belongs to its own line: a missing one reads 0.
        item.type = unsignedCell(cells, 0);
        item.amount = unsignedCell(cells, 1);
        _data[item.day] = item;
    }
    return true;
}
