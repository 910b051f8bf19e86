// The nickname box that the hall panel and the own row of the team lobby show, and what both
// do with a name: a random one to start with or on request, and one in place of a blank name.
#pragma once

#include <string>

#include "engine/Types.h"

namespace engine {
class EditBox;
class EditBoxDelegate;
}  // namespace engine

// A single-line box of `size` on the clear frame "empty.png" that takes up to `maxLength` typed
// characters, its text of `textColor` at `fontSize` under the white hint `placeholder`, and that
// reports to `delegate` (may be null); null when it cannot be made.
engine::EditBox* makeSingleLineBox(const engine::Size& size, float fontSize,
                                   const engine::Color3B& textColor, const std::string& placeholder,
                                   int maxLength, engine::EditBoxDelegate* delegate);

// The nickname box: makeSingleLineBox of 300 by 46 that takes up to 8 characters at size 28
// under the hint "set_name_hint", anchored at its lower left corner.
engine::EditBox* makeNicknameBox(engine::EditBoxDelegate* delegate,
                                 const engine::Color3B& textColor);

// A name from the shared random-name generator.
std::string randomNickname();

// A blank name in `box` (ControlUtil::checkPlayerName) is replaced by a random one, and the
// toast "empty_name" shows for 2 s.
void replaceBlankNickname(engine::EditBox* box);
