// A push button: a title and a nine-slice background per state, shown for the button's
// current state (a state without its own falls back to the normal one), a preferred size, and
// the touch rules and control events of Control. Without a preferred size the button is as
// large as the larger of its title and its normal background.
#pragma once

#include <map>
#include <string>

#include "engine/Control.h"

namespace engine {

class Label;
class Scale9Sprite;

class ControlButton : public Control {
public:
    static ControlButton* create();
    // `title` becomes the title label (its text the normal title), `background` the normal
    // background; either may be null.
    static ControlButton* create(Label* title, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName,
                                 float fontSize);
    ~ControlButton() override;

    bool init() override { return initWithLabelAndBackground(nullptr, nullptr); }
    bool initWithLabelAndBackground(Label* title, Scale9Sprite* background);

    void setTitleForState(const std::string& title, State state);
    const std::string& getTitleForState(State state) const;
    const std::string& getCurrentTitle() const { return getTitleForState(getState()); }
    void setTitleColorForState(const Color3B& color, State state);
    const Color3B& getTitleColorForState(State state) const;
    Label* getTitleLabel() const { return _titleLabel; }
    void setTitleFontSize(float fontSize);

    // The sprite becomes the button's child; the one it replaces is removed.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    Scale9Sprite* getCurrentBackground() const { return getBackgroundSpriteForState(getState()); }

    // Zero returns to the natural size.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }

protected:
    ControlButton() = default;
    void stateChanged() override { layout(); }

private:
    void layout();

    Label* _titleLabel = nullptr;
    std::map<State, std::string> _titles;
    std::map<State, Color3B> _titleColors;
    std::map<State, Scale9Sprite*> _backgrounds;
    Size _preferredSize;
};

}  // namespace engine
