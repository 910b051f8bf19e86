// What an edit box tells the object that follows its editing.
#pragma once

#include <string>

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    virtual void editBoxEditingBegan(EditBox* box) { (void)box; }
    virtual void editBoxEditingEnded(EditBox* box) { (void)box; }
    // The player changed the text (typing or deleting); not called for setText.
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    // The return key ended the editing; editBoxEditingEnded came just before.
    virtual void editBoxReturn(EditBox* box) = 0;
};

}  // namespace engine
