/*
 * The sign-in rewards are read from a packaged CSV file into a table keyed by day number.
 */
#include "Data/DailySignTreasure.h"

#include "Data/CsvTable.h"

bool DailySignTreasure::init() {
    return refillFromCsv(_data, "res/configuration/Sign.csv",
                         [this](string_ref<char> key, const ConfigLoader::cells_t& cells) {
                             DailySignTreatureItem item;
                             item.day = unsignedOf(key);
                             // Every cell belongs to its own line: a missing one reads 0.
                             item.type = unsignedCell(cells, 0);
                             item.amount = unsignedCell(cells, 1);
                             // Different keys that read as the same number share one entry, and
                             // the later in key order stays.
                             _data[item.day] = item;
                         });
}
