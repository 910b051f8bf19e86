// The nickname box that the hall panel and the own row of the team lobby show, and what both
// do with a name: a random one to start with or on request, and one in place of a blank name.
#pragma once

#include <string>

#include "engine/Types.h"

namespace engine {
class EditBox;
class EditBoxDelegate;
}  // namespace engine

// A single-line box of 300 by 46 on the clear frame "empty.png" that takes up to 8 typed
// characters, its text of `textColor` at size 28 under the white hint "set_name_hint", and
// that reports to `delegate`; null when it cannot be made.
engine::EditBox* makeNicknameBox(engine::EditBoxDelegate* delegate,
                                 const engine::Color3B& textColor);

// A name from the shared random-name generator.
std::string randomNickname();

// A blank name in `box` (ControlUtil::checkPlayerName) is replaced by a random one, and the
// toast "empty_name" shows for 2 s.
void replaceBlankNickname(engine::EditBox* box);
