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

engine::EditBox* makeNicknameBox(engine::EditBoxDelegate* delegate,
                                 const engine::Color3B& textColor) {
    engine::EditBox* box = engine::EditBox::create(
        kBoxSize, engine::Scale9Sprite::createWithSpriteFrameName("empty.png"));
    if (!box) {
        return nullptr;
    }
    box->setAnchorPoint(engine::Vec2(0, 0));
    box->setFontSize(kFontSize);
    box->setFontColor(textColor);
    box->setPlaceHolder(lang("set_name_hint"));
    box->setPlaceholderFontColor(engine::Color3B::WHITE);
    box->setMaxLength(kMaxLength);
    box->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(engine::EditBox::ReturnType::DONE);
    box->setDelegate(delegate);
    return box;
}

std::string randomNickname() { return ISingleton<RandomName>::instance().getNextName(); }

void replaceBlankNickname(engine::EditBox* box) {
    if (!ControlUtil::checkPlayerName(box->getText())) {
        AlertPop::instance().show(lang("empty_name"), kToastSeconds);
        box->setText(randomNickname());
    }
}
