// The tutorial's first step: a picture with a welcome text; a touch anywhere goes on.
#pragma once

#include "UI/GuideLayer.h"

class GuideIntro : public GuideLayer {
public:
    static GuideIntro* create();
    bool init() override;
    int getId() override { return 1; }

protected:
    GuideIntro() = default;
    bool onTouchBegan(engine::Touch* touch) override;

private:
    void createComment();

    // Where the comment's middle sits, as fractions of the size.
    const engine::Vec2 _commentPosition{0.5f, 0.05f};
};
