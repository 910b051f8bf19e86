/*
 * Builds single-line text boxes and puts random names into them. The general builder sets up a box
 * from its arguments; the nickname builder calls it with fixed measures and then moves the anchor.
 * The blank-name step reads a box's text and, when the check fails, shows a toast and writes a
 * drawn name over it.
 */
#include "UI/NicknameBox.h"

#include "Data/LocaleManager.h"
#include "UI/AlertPop.h"
#include "UI/ControlUtil.h"
#include "UI/RandomName.h"
#include "Util/ISingleton.h"
#include "engine/EditBox.h"
#include "engine/Scale9Sprite.h"

namespace {

const engine::Size kBoxSize(300, 46);
constexpr float kFontSize = 28;
constexpr int kMaxLength = 8;
constexpr float kToastSeconds = 2;

}  // namespace

engine::EditBox* makeSingleLineBox(const engine::Size& size, float fontSize,
                                   const engine::Color3B& textColor, const std::string& placeholder,
                                   int maxLength, engine::EditBoxDelegate* delegate) {
    engine::EditBox* box =
        engine::EditBox::create(size, engine::Scale9Sprite::createWithSpriteFrameName("empty.png"));
    // The test comes before the first setter, and the null goes on to the caller, so
    // makeNicknameBox tests again before it touches the anchor.
    if (!box) {
        return nullptr;
    }
    box->setFontSize(fontSize);
    box->setFontColor(textColor);
    box->setPlaceHolder(placeholder);
    box->setPlaceholderFontColor(engine::Color3B::WHITE);
    box->setMaxLength(maxLength);
    box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(engine::EditBox::ReturnType::DONE);
    box->setDelegate(delegate);
    return box;
}

engine::EditBox* makeNicknameBox(engine::EditBoxDelegate* delegate,
                                 const engine::Color3B& textColor) {
    engine::EditBox* box = makeSingleLineBox(kBoxSize, kFontSize, textColor, lang("set_name_hint"),
                                             kMaxLength, delegate);
    if (box) {
        box->setAnchorPoint(engine::Vec2(0, 0));
    }
    return box;
}

std::string randomNickname() { return ISingleton<RandomName>::instance().getNextName(); }

void replaceBlankNickname(engine::EditBox* box) {
    // A name that passes the check stays exactly as typed.
    if (!ControlUtil::checkPlayerName(box->getText())) {
        AlertPop::instance().show(lang("empty_name"), kToastSeconds);
        box->setText(randomNickname());
    }
}
