// The goods the player owns and their purchase with in-game money, both decided on the device:
// the owned ids and the balances live in the own account record, which the inventory changes in
// place. Guarded by the account manager's own-record mutex, which every caller holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Server/ClientMessages.h"
#include "Server/GameRecords.h"
#include "Server/IServerStub.h"
#include "Server/ServerMessages.h"
#include "Util/b_plus_plus_tree.h"

class InventoryManager {
public:
    // The `error` of a purchase's answer.
    enum BuyResult : std::uint32_t {
        Bought = 0,
        NotEnoughMoney = 4,
        AlreadyOwned = 5,
    };

    using BuyCallback = std::function<void(const game::s2c_buy_item& result)>;
    using PropertiesCallback = std::function<void(const game::s2c_property_info& owned)>;

    // Keeps the record's text of owned ids and rebuilds the owned goods from it.
    void setPropertiesString(std::string* text);
    // Replaces the owned goods by the ids of "|"-separated text; blanks around an id and empty
    // pieces are dropped, a repeated id counts once.
    void setProperties(std::string text);
    // The owned ids in ascending byte order joined with "|"; "" when nothing is owned.
    std::string getProperties() const;
    void setMoney(game::money* money);
    // Kept for the hub's sake: purchases send nothing.
    void setServerStub(std::shared_ptr<IServerStub>& serverStub);

    // Buys one item of the request's id at the request's price, or refuses; the callback, when
    // set, gets the result code before the call returns.
    void BuyItem(game::c2s_buy_item request, BuyCallback callback);
    // Answers at once with every owned item; the uid is not used.
    void requestProperties(std::uint64_t uid, PropertiesCallback callback) const;

    // The server's purchase and goods messages and the account tick carry nothing for a
    // device-side inventory.
    void onBuyItem(const game::s2c_buy_item&) {}
    void onPropertyInfo(const game::s2c_property_info&) {}
    void onInterval(float) {}

private:
    using items_t = b_plus_plus_tree<bpptree_map_config_t<std::string, game::property_item, 8, 32>>;

    bool owns(const std::string& id) const;
    bool canPay(const game::money& cost) const;
    void addItem(const std::string& id);

    std::string* _properties = nullptr;
    game::money* _money = nullptr;
    items_t _items;
    std::shared_ptr<IServerStub> _serverStub;
};

// Whether an answer of requestProperties lists the goods `id`.
bool isOwnedIn(const game::s2c_property_info& owned, const std::string& id);
