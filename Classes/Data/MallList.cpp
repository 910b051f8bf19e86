/*
 * Builds the goods table from CSV rows, taking kind, social price and pay price from cells 0 to 2.
 */
#include "Data/MallList.h"

#include "Data/CsvTable.h"
#include "Data/LocaleManager.h"

bool MallList::init() {
    return refillFromCsv(_data, "res/configuration/MallItem.csv",
                         [this](string_ref<char> key, const ConfigLoader::cells_t& cells) {
                             MallItem& item = _data[key];
                             item.id = key.str();
                             item.kind = unsignedCell(cells, 0);
                             item.price.social_point = unsignedCell(cells, 1);
                             item.price.pay_point = unsignedCell(cells, 2);
                             item.price.battle_point = 0;
                             // The name is resolved at load time, so a later language change shows
                             // only after another init.
                             item.name = lang("mall_item_" + item.id);
                         });
}
