// The preview of one goods on a big-ball node of the battle renderer: a halo or a ghost trail is
// drawn with the battle's particles around the neutral body, a spore or a skin is shown as the
// body's picture. The shop's cells, its detail view and the skin choice differ only in sizes.
// The shop and the skin choice also share the texts they show around the goods.
#pragma once

#include <string>

#include "Data/BallSpeedItem.h"
#include "Data/MallList.h"

class GaintBallNode;

namespace engine {
class Label;
}  // namespace engine

struct GoodsPreviewLook {
    // The still movement that the trails drift against.
    BallSpeedItem motion;
    // Whether halos and trails stand on the backdrop "shop_goods_effect_di.png".
    bool backdrop = false;
    // Widths, in points, that each picture is scaled to.
    float backdropWidth = 160.0f;
    float effectBodyWidth = 0.0f;
    float sporeWidth = 0.0f;
    float skinWidth = 0.0f;
    // Ball radius of the halo and trail particles.
    double effectRadius = 0.0;
};

// The preview node of `goods`, shown, at the origin of its parent; null when the node cannot be
// made. A picture that cannot be found leaves the body as the node made it.
GaintBallNode* makeGoodsPreview(const MallItem& goods, const GoodsPreviewLook& look);

// The text key naming goods of `kind` on tabs and headings; any other kind reads as skins.
const char* goodsKindTitleKey(int kind);
// A black system-font label of `text`, centred; null when it cannot be made.
engine::Label* makeBlackLabel(const std::string& text, float fontSize);
