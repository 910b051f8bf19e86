// What the shop's goods cell and its detail view share: one goods with its name, price, preview
// and buy button, bought on the device, and the touch listener that each of them answers in
// its own way. Main thread only.
#pragma once

#include <string>

#include "Data/MallList.h"
#include "UI/BaseCCBLayer.h"
#include "UI/GoodsPreview.h"
#include "UI/ScreenTouchListener.h"
#include "Util/CCSafeObject.h"
#include "engine/ControlButton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class ShopGoodsView : public BaseCCBLayer {
public:
    static constexpr float kToastSeconds = 1.0f;
    // Posted after a purchase, for the shop: its balances changed, and its list (from the
    // detail view only).
    static constexpr const char* kUpdateMoney = "updateMoney";
    static constexpr const char* kChangeShopView = "changeShopView";

    void onEnter() override;
    void onExit() override;
    // Effects whose colours cycle get new ones every frame.
    void update(float dt) override;

    virtual bool onTouchBegan(engine::Touch* touch) = 0;
    virtual void onTouchEnded(engine::Touch* touch) = 0;

    engine::Control::Handler onResolveControlSelector(engine::Ref* target,
                                                      const std::string& selectorName) override;
    bool onAssignCCBMemberVariable(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) override;

    // Loads the view's layout document and shows `goods`; false when the layer cannot be made.
    virtual bool init(MallItem goods);
    // Shows the goods' name, price and preview.
    virtual void setData(const MallItem& goods);

    void onBuyClick(engine::Ref* sender, engine::Control::EventType event);

    const MallItem& getGoods() const { return _goods; }
    // Null until shown, and without a holder for it.
    GaintBallNode* getPreview() const { return _preview; }

    // Bound from the layout document; each may be null when the document lacks it.
    CCSafeObject<engine::Sprite> m_goodsIcon;
    CCSafeObject<engine::Label> m_goodsName;
    CCSafeObject<engine::Sprite> m_custType;
    CCSafeObject<engine::Label> m_num;
    CCSafeObject<engine::ControlButton> m_buy;
    CCSafeObject<engine::Node> m_skinEffect;

protected:
    struct Settings {
        const char* layoutName;
        bool swallowsTouches;
        // Whether a purchase here also rebuilds the shop's list.
        bool rebuildsShop;
        GoodsPreviewLook preview;
    };

    explicit ShopGoodsView(const Settings& settings) : _settings(settings) {}
    // A view is made only with its goods.
    using BaseCCBLayer::init;

    ScreenTouchListener _touchListener;
    MallItem _goods;

private:
    void onPurchaseAnswer(std::uint32_t error);
    void showPreview(const MallItem& goods);

    Settings _settings;
    // A child of m_skinEffect, which holds it.
    GaintBallNode* _preview = nullptr;
    // Whether the preview's goods cycle through colours, which the goods decide once.
    bool _previewCycles = false;
};
