// The time left in the match, top centre of the battle, as minutes : seconds. It refreshes
// itself once a second while on the stage, so it is empty during its first second.
#pragma once

#include <functional>

#include "engine/DrawNode.h"

namespace engine {
class Label;
}

class LabelGameTime : public engine::DrawNode {
public:
    // Whole seconds left in the match, 0 once it is over.
    using LeftTime = std::function<unsigned()>;

    static LabelGameTime* create(LeftTime leftTime);

    void setSize(const engine::Size& size) { _boxSize = size; }
    void fill();
    void onInterval(float dt);

    // Null until the first fill.
    engine::Label* getTimeLabel() const { return _timeLabel; }

protected:
    explicit LabelGameTime(LeftTime leftTime);
    bool init() override;

private:
    engine::Size _boxSize;
    engine::Label* _timeLabel = nullptr;
    engine::Color4F _textColor;
    LeftTime _leftTime;
};
