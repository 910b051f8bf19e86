/*
 * Holds the owned goods in a table sorted by id and mirrors it into the account record's
 * "|"-joined text. The text and balance pointers are borrowed from that record, so they must stay
 * valid until they are replaced. A purchase checks ownership, then funds, then deducts, adds the
 * item and rewrites the text, and both callbacks run inside the call that receives them.
 */
#include "Data/InventoryManager.h"

#include <algorithm>
#include <limits>

#include "Util/string_ref.h"

namespace {

// Owned goods never expire.
constexpr std::uint64_t kNeverExpires = std::numeric_limits<std::uint64_t>::max();

game::s2c_buy_item buyAnswer(InventoryManager::BuyResult result) {
    game::s2c_buy_item answer;
    answer.error = result;
    return answer;
}

}  // namespace

void InventoryManager::setPropertiesString(std::string* text) {
    _properties = text;
    setProperties(text ? *text : std::string());
}

// The pieces are views into the by-value `text`, so each id is copied out before this returns. For
// example, " a | |b|a" leaves a and b.
void InventoryManager::setProperties(std::string text) {
    _items.clear();
    split_string_ref(string_ref<char>(text), "|", [this](string_ref<char> piece) {
        const string_ref<char> id = piece.trim();
        if (!id.empty()) {
            addItem(id.str());
        }
    });
}

std::string InventoryManager::getProperties() const {
    std::string text;
    for (const auto& entry : _items) {
        if (!text.empty()) {
            text += '|';
        }
        text += entry.first;
    }
    return text;
}

void InventoryManager::setMoney(game::money* money) { _money = money; }

void InventoryManager::setServerStub(std::shared_ptr<IServerStub>& serverStub) {
    _serverStub = serverStub;
}

void InventoryManager::BuyItem(game::c2s_buy_item request, BuyCallback callback) {
    BuyResult result = Bought;
    // Ownership is tested first, so an owned item answers AlreadyOwned even when the player could
    // not afford it.
    if (owns(request.id)) {
        result = AlreadyOwned;
    } else if (!canPay(request.cost)) {
        result = NotEnoughMoney;
    } else {
        // canPay has already ruled out a null `_money` and any balance smaller than its cost, so
        // no subtraction here can go below zero.
        _money->battle_point -= request.cost.battle_point;
        _money->pay_point -= request.cost.pay_point;
        _money->social_point -= request.cost.social_point;
        addItem(request.id);
        // Before the first login there is no record to write to.
        if (_properties) {
            *_properties = getProperties();
        }
    }
    if (callback) {
        callback(buyAnswer(result));
    }
}

void InventoryManager::requestProperties(std::uint64_t, PropertiesCallback callback) const {
    if (!callback) {
        return;
    }
    game::s2c_property_info owned;
    for (const auto& entry : _items) {
        owned.list.push_back(entry.second);
    }
    callback(owned);
}

bool InventoryManager::owns(const std::string& id) const { return _items.find(id) != _items.end(); }

// Each currency must cover its own part, with no exchange between them. Without a money record
// even a free item is refused.
bool InventoryManager::canPay(const game::money& cost) const {
    if (!_money) {
        return false;
    }
    return cost.battle_point <= _money->battle_point && cost.pay_point <= _money->pay_point &&
           cost.social_point <= _money->social_point;
}

// The count is set rather than increased, so adding an id twice still leaves one item.
void InventoryManager::addItem(const std::string& id) {
    game::property_item& item = _items[id];
    item.id = id;
    item.count = 1;
    item.expire_time = kNeverExpires;
}

bool isOwnedIn(const game::s2c_property_info& owned, const std::string& id) {
    return std::any_of(owned.list.begin(), owned.list.end(),
                       [&](const game::property_item& item) { return item.id == id; });
}
