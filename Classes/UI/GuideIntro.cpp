/*
 * Shows a picture with a text and marks itself finished at the first touch that the base layer's
 * listener delivers.
 */
#include "UI/GuideIntro.h"

#include <new>

namespace {

const char* const kPicture = "res/guide/guide_intro.png";

}  // namespace

GuideIntro* GuideIntro::create() {
    auto* step = new (std::nothrow) GuideIntro();
    return engine::finishCreate(step, step && step->init());
}

bool GuideIntro::init() {
    if (!initStep(kPicture)) {
        return false;
    }
    // Has to follow initStep, which sets the _guideSize used for the label's width and place.
    createComment();
    return true;
}

void GuideIntro::createComment() {
    _guideComment = createCommentLabel("guide_intro_001", _guideSize.width,
                                       engine::Vec2(_commentPosition.x * _guideSize.width,
                                                    _commentPosition.y * _guideSize.height));
}

bool GuideIntro::onTouchBegan(engine::Touch*) {
    _guideFinished = true;
    // Not claimed, so no move or end of this touch follows.
    return false;
}
