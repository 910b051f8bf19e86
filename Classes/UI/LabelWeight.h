// The player's total weight with its unit, top left of the battle: a title, the padded number
// and the localised unit over a filled band.
#pragma once

#include "engine/DrawNode.h"

namespace engine {
class Label;
}

class LabelWeight : public engine::DrawNode {
public:
    static LabelWeight* create();

    void setSize(const engine::Size& size) { _boxSize = size; }
    void setWeight(double weight) { _shownWeight = weight; }
    // Redraws the band and shows the stored weight; the labels are made by the first fill.
    virtual void fill();

    engine::Label* getNumberLabel() const { return _numberLabel; }
    engine::Label* getUnitLabel() const { return _unitLabel; }

protected:
    LabelWeight();

private:
    bool createTexts();

    engine::Size _boxSize;
    double _shownWeight = 0;
    engine::Color4F _backgroundColor;
    engine::Color4F _textColor;
    engine::Label* _titleLabel = nullptr;
    engine::Label* _numberLabel = nullptr;
    engine::Label* _unitLabel = nullptr;
};
