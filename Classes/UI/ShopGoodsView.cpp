/*
 * Loads a goods layout, fills in name, price and preview, and carries out the purchase. init()
 * comes first: it binds the members, stores the goods and calls the virtual setData(), so a
 * subclass's override finds the layout loaded. On the stage the view is updated per frame and
 * passes touches to the subclass's onTouchBegan() and onTouchEnded(). A purchase runs from
 * onBuyClick() to onPurchaseAnswer(), which tells the shop through notifications.
 */
#include "UI/ShopGoodsView.h"

#include <cstdio>

#include "Data/DataManager.h"
#include "Data/InventoryManager.h"
#include "Data/LocaleManager.h"
#include "UI/AlertPop.h"
#include "UI/BallRenderer.h"
#include "UI/GaintBallNode.h"
#include "UI/LayoutBinding.h"
#include "UI/ParticleEffectManager.h"
#include "engine/NotificationCenter.h"

namespace {

AccountDataManager& account() { return ISingleton<DataManager>::instance()._accountDataManager; }

void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

}  // namespace

bool ShopGoodsView::init(MallItem goods) {
    if (!engine::Layer::init()) {
        return false;
    }
    loadCCB(_settings.layoutName, this);
    _goods = std::move(goods);
    // Hidden but still needed: ShopGoodsCell tests its touches against this picture.
    setMemberVisible(m_goodsIcon, false);
    if (m_buy) {
        m_buy->setTitleForState(lang(_goods.price.pay_point != 0 ? "buy" : "free"),
                                engine::Control::State::NORMAL);
        // The DISABLED state has its own title, so disabling the button is enough to mark goods as
        // purchased, both here and in onPurchaseAnswer().
        m_buy->setTitleForState(lang("purchased"), engine::Control::State::DISABLED);
        account().requestProperties([this](const game::s2c_property_info& owned) {
            if (isOwnedIn(owned, _goods.id)) {
                m_buy->setEnabled(false);
            }
        });
    }
    setData(_goods);
    return true;
}

void ShopGoodsView::setData(const MallItem& goods) {
    setMemberText(m_goodsName, goods.name);
    char price[32];
    // A 64-bit number takes at most 20 characters with its sign, so the buffer of 32 holds it and
    // the end mark.
    std::snprintf(price, sizeof price, "%lld", static_cast<long long>(goods.price.pay_point));
    setMemberText(m_num, price);
    showPreview(goods);
}

void ShopGoodsView::showPreview(const MallItem& goods) {
    // Without its holder a preview would belong to nobody.
    if (!m_skinEffect) {
        return;
    }
    _preview = makeGoodsPreview(goods, _settings.preview);
    // Can be true only with a preview, so update() needs no null check of its own.
    _previewCycles = _preview && ISingleton<ParticleEffectManager>::instance().isVarible(goods.id);
    if (_preview) {
        m_skinEffect->addChild(_preview);
    }
}

void ShopGoodsView::update(float) {
    if (_previewCycles) {
        BallRenderer::updateBallVaryColor(_preview);
    }
}

void ShopGoodsView::onEnter() {
    BaseCCBLayer::onEnter();
    scheduleUpdate();
    _touchListener.start(
        this, _settings.swallowsTouches,
        [this](engine::Touch* touch) { return onTouchBegan(touch); },
        [this](engine::Touch* touch) { onTouchEnded(touch); });
}

void ShopGoodsView::onExit() {
    _touchListener.stop();
    unscheduleUpdate();
    BaseCCBLayer::onExit();
}

engine::Control::Handler ShopGoodsView::onResolveControlSelector(engine::Ref* target,
                                                                 const std::string& selectorName) {
    if (target != this) {
        return {};
    }
    return resolveLayoutHandler(this, selectorName, {{"onBuyClick", &ShopGoodsView::onBuyClick}});
}

bool ShopGoodsView::onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                              engine::Node* node) {
    if (target != this) {
        return false;
    }
    return bindLayoutMember(LAYOUT_BINDING_SITE, memberName, node,
                            {{"m_goodsIcon", m_goodsIcon},
                             {"m_goodsName", m_goodsName},
                             {"m_custType", m_custType},
                             {"m_skinEffect", m_skinEffect},
                             {"m_num", m_num},
                             {"m_buy", m_buy}});
}

void ShopGoodsView::onBuyClick(engine::Ref*, engine::Control::EventType) {
    game::c2s_buy_item request;
    request.count = 1;
    request.token = 0;
    request.id = _goods.id;
    request.cost = _goods.price;
    account().BuyItem(request,
                      [this](const game::s2c_buy_item& answer) { onPurchaseAnswer(answer.error); });
}

// Errors other than these two leave the view as it is, without a toast. The rebuild of the shop's
// list is posted last, and only where the settings ask for it: ShopGoodsCell does not, and a
// rebuild would remove the very table its page hangs in.
void ShopGoodsView::onPurchaseAnswer(std::uint32_t error) {
    AlertPop& toast = AlertPop::instance();
    if (error == InventoryManager::Bought) {
        post(kUpdateMoney);
        setMemberEnabled(m_buy, false);
        toast.show(lang("already_buy_tip_1"), kToastSeconds);
        if (_settings.rebuildsShop) {
            post(kChangeShopView);
        }
    } else if (error == InventoryManager::NotEnoughMoney) {
        toast.show(lang("poor_error"), kToastSeconds);
    }
}
