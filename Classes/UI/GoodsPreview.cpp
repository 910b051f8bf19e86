/*
 * Turns a goods record into a node that the caller can place in its own tree, and supplies texts
 * shown beside it. The goods' kind picks the route: halos and trails go through showEffect, which
 * hands the battle's effect drawing a skin record with just that one id set, while spores and
 * skins load a picture straight into the node's body sprite. A body picture is scaled and shown
 * only after its loader reports success.
 */
#include "UI/GoodsPreview.h"

#include "Server/GameRecords.h"
#include "UI/AccountPortrait.h"
#include "UI/BallRenderer.h"
#include "UI/GaintBallNode.h"
#include "UI/NodeScaling.h"
#include "UI/SkinManager.h"
#include "Util/ISingleton.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

// Out of 255, so the backdrop is about 30 % opaque.
constexpr std::uint8_t kBackdropOpacity = 76;

// Scales `sprite` to `width` (when it has a width), centred on its position, and shows it.
void fitWidth(engine::Sprite* sprite, float width) {
    scaleToWidth(sprite, width);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setVisible(true);
}

// A missing frame is not an error: the preview then goes on without a backdrop.
void addBackdrop(GaintBallNode* preview, float width) {
    engine::Sprite* backdrop =
        engine::Sprite::createWithSpriteFrameName("shop_goods_effect_di.png");
    if (!backdrop) {
        return;
    }
    fitWidth(backdrop, width);
    backdrop->setOpacity(kBackdropOpacity);
    preview->addChild(backdrop);
}

void showEffect(GaintBallNode* preview, const MallItem& goods, const GoodsPreviewLook& look) {
    // The id goes into one field, chosen by kind. Whatever is not a halo is taken for a trail, so
    // call this for those two kinds only.
    game::player_skin skins;
    (goods.kind == GoodsHalo ? skins.halo : skins.trail) = goods.id;
    if (look.backdrop) {
        addBackdrop(preview, look.backdropWidth);
    }
    if (ISingleton<SkinManager>::instance().loadModelSkin(preview->skinSprite())) {
        fitWidth(preview->skinSprite(), look.effectBodyWidth);
    }
    // No live ball is needed: the map object is a default one, and movement and radius come from
    // `look`.
    BallRenderer::drawEffects(game::map_object{}, preview, look.motion, engine::Vec2::ZERO,
                              look.effectRadius, &skins);
}

}  // namespace

GaintBallNode* makeGoodsPreview(const MallItem& goods, const GoodsPreviewLook& look) {
    GaintBallNode* preview = GaintBallNode::create();
    if (!preview) {
        return nullptr;
    }
    const SkinManager& skins = ISingleton<SkinManager>::instance();
    engine::Sprite* body = preview->skinSprite();
    switch (goods.kind) {
        case GoodsHalo:
        case GoodsTrail:
            showEffect(preview, goods, look);
            break;
        case GoodsSpore:
            if (skins.loadWeightSkin(goods.id, body)) {
                fitWidth(body, look.sporeWidth);
            }
            break;
        case GoodsSkin:
            if (skins.loadPlayerSkin(goods.id, body)) {
                fitWidth(body, look.skinWidth);
            }
            break;
        // An unknown kind still yields a visible node, just without a picture loaded here.
        default:
            break;
    }
    preview->setVisible(true);
    return preview;
}

// Trails use the key "ghost"; GoodsSkin has no case of its own and takes the default.
const char* goodsKindTitleKey(int kind) {
    switch (kind) {
        case GoodsHalo:
            return "halo";
        case GoodsTrail:
            return "ghost";
        case GoodsSpore:
            return "spore";
        default:
            return "skin_setting";
    }
}

engine::Label* makeBlackLabel(const std::string& text, float fontSize) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, "", fontSize, engine::Size::ZERO, engine::TextHAlignment::CENTER,
        engine::TextVAlignment::CENTER);
    if (label) {
        label->setTextColor(engine::Color4B::BLACK);
    }
    return label;
}
