/*
 * Turns each CSV row into a level record: the row's key becomes the level number and its first
 * cell the experience, widened to double.
 */
#include "Data/LevelInfo.h"

#include "Data/CsvTable.h"

bool LevelInfo::init() {
    return refillFromCsv(_data, "res/configuration/LevelInfo.csv",
                         [this](string_ref<char> key, const ConfigLoader::cells_t& cells) {
                             LevelInfoItem item;
                             item.level = unsignedOf(key);
                             item.exp = static_cast<double>(unsignedCell(cells, 0));
                             _data[item.level] = item;
                         });
}
