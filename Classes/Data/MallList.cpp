#include "Data/MallList.h"

#include "Data/ConfigLoader.h"
#include "Data/LocaleManager.h"
#include "Data/TableCells.h"

bool MallList::init() {
    _data.clear();
    ConfigLoader loader;
    if (!loader.parseFile("res/configuration/MallItem.csv")) {
        return false;
    }
    for (const auto& [key, cells] : loader.getData()) {
        MallItem& item = _data[key];
        item.id = key.str();
        item.kind = unsignedCell(cells, 0);
        item.price.social_point = unsignedCell(cells, 1);
        item.price.pay_point = unsignedCell(cells, 2);
        item.price.battle_point = 0;
        item.name = lang("mall_item_" + item.id);
    }
    return true;
}
