// A one-box text field: a nine-slice background, the text (or, while it is empty, the
// placeholder) in a label, a font size and colour, a maximum length counted in characters
// (UTF-8), an input mode and a return key. A tap that ends inside the box starts editing, as
// the platform's keyboard would; there is no keyboard here, so typeText, deleteBackward and
// pressReturn stand in for it (the platform's text input and the tests call them).
#pragma once

#include <string>

#include "engine/Control.h"

namespace engine {

class EditBoxDelegate;
class Label;
class Scale9Sprite;

class EditBox : public Control {
public:
    // SINGLE_LINE drops typed line feeds.
    enum class InputMode { ANY, SINGLE_LINE };
    // How the platform labels the return key; the key behaves the same whatever its label.
    enum class ReturnType { DEFAULT, DONE, SEND, SEARCH, GO };

    // Space between the box's left edge and its text.
    static constexpr float kTextInset = 8.0f;

    static EditBox* create(const Size& size, Scale9Sprite* background);

    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);
    void setContentSize(const Size& size) override;

    // Code may set any text; only typing is held to the maximum length.
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setFontSize(float fontSize);
    float getFontSize() const;
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return _fontColor; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const;
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return _placeholderColor; }
    // In characters; 0 or less means no limit.
    void setMaxLength(int characters) { _maxLength = characters; }
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setReturnType(ReturnType type) { _returnType = type; }
    ReturnType getReturnType() const { return _returnType; }
    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    Label* getTextLabel() const { return _textLabel; }
    Label* getPlaceholderLabel() const { return _placeholderLabel; }
    Scale9Sprite* getBackground() const { return _background; }

    // The keyboard. Typing and the return key begin the editing when it has not begun.
    bool isEditing() const { return _editing; }
    void beginEditing();
    // Appends as many characters of `text` as the maximum length leaves room for.
    void typeText(const std::string& text);
    // Removes the last character.
    void deleteBackward();
    // Ends the editing (editBoxEditingEnded), then editBoxReturn.
    void pressReturn();
    // Closes the keyboard without the return key.
    void endEditing();

protected:
    EditBox() = default;
    void releasedInside() override { beginEditing(); }

private:
    void changeText(const std::string& text);
    void layoutText();

    std::string _text;
    Color3B _fontColor = Color3B::WHITE;
    Color3B _placeholderColor = Color3B::GRAY;
    int _maxLength = 0;
    InputMode _inputMode = InputMode::ANY;
    ReturnType _returnType = ReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    Scale9Sprite* _background = nullptr;
    Label* _textLabel = nullptr;
    Label* _placeholderLabel = nullptr;
    bool _editing = false;
};

}  // namespace engine
