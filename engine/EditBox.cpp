/*
 * Keeps the field's text in _text and mirrors it into two labels, of which layoutText() shows one
 * at a time. Keyboard calls go through beginEditing(), which may refuse, and then through
 * changeText(), which tells the delegate; setText() skips the delegate. The _editing flag changes
 * before the delegate is called, so a callback already sees the new state.
 */
#include "engine/EditBox.h"

#include <algorithm>
#include <new>

#include "engine/EditBoxDelegate.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

constexpr float kDefaultFontSize = 20.0f;

std::string withoutLineFeeds(std::string text) {
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }),
        text.end());
    return text;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    auto* box = new (std::nothrow) EditBox();
    return finishCreate(box, box && box->initWithSizeAndBackground(size, background));
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
    // The base must be ready before children are added; the labels start empty and get their place
    // from the setContentSize() call at the end.
    if (!Control::init()) {
        return false;
    }
    _background = background ? background : Scale9Sprite::create();
    _textLabel = Label::createWithSystemFont("", "", kDefaultFontSize);
    _placeholderLabel = Label::createWithSystemFont("", "", kDefaultFontSize);
    if (!_background || !_textLabel || !_placeholderLabel) {
        return false;
    }
    addChild(_background, -1);
    for (Label* label : {_textLabel, _placeholderLabel}) {
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        label->setVerticalAlignment(TextVAlignment::CENTER);
        addChild(label);
    }
    setContentSize(size);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Control::setContentSize(size);
    // Until the background exists there is nothing to arrange, so a call that early only passes
    // the size to the base class.
    if (!_background) {
        return;
    }
    _background->setAnchorPoint(Vec2(0.5f, 0.5f));
    _background->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
    _background->setPreferredSize(size);
    layoutText();
}

void EditBox::setText(const std::string& text) {
    _text = text;
    layoutText();
}

void EditBox::setFontSize(float fontSize) {
    _textLabel->setFontSize(fontSize);
    _placeholderLabel->setFontSize(fontSize);
}

float EditBox::getFontSize() const { return _textLabel->getFontSize(); }

void EditBox::setFontColor(const Color3B& color) {
    _fontColor = color;
    layoutText();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholderLabel->setString(text);
    layoutText();
}

const std::string& EditBox::getPlaceHolder() const { return _placeholderLabel->getString(); }

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderColor = color;
    layoutText();
}

void EditBox::layoutText() {
    if (!_textLabel) {
        return;
    }
    // Both labels are anchored at the middle of their left edge, so a box 40 high puts them at (8,
    // 20).
    const Vec2 start(kTextInset, Node::getContentSize().height / 2.0f);
    _textLabel->setString(_text);
    _textLabel->setTextColor(Color4B(_fontColor, 255));
    _textLabel->setPosition(start);
    _textLabel->setVisible(!_text.empty());
    _placeholderLabel->setTextColor(Color4B(_placeholderColor, 255));
    _placeholderLabel->setPosition(start);
    _placeholderLabel->setVisible(_text.empty());
}

void EditBox::beginEditing() {
    if (_editing || !isEnabled()) {
        return;
    }
    _editing = true;
    if (_delegate) {
        _delegate->editBoxEditingBegan(this);
    }
}

void EditBox::typeText(const std::string& text) {
    beginEditing();
    // Still false when the box is disabled, or when the delegate ended the editing from within
    // editBoxEditingBegan.
    if (!_editing) {
        return;
    }
    std::string typed = _inputMode == InputMode::SINGLE_LINE ? withoutLineFeeds(text) : text;
    if (_maxLength > 0) {
        const std::size_t used = utf8::length(_text);
        const auto limit = static_cast<std::size_t>(_maxLength);
        // setText() may have gone past the limit, so the comparison comes first; otherwise the
        // unsigned subtraction would wrap to a huge number. With a limit of 5 and "abc" present,
        // typing "defg" adds "de".
        typed = used >= limit ? std::string() : utf8::prefix(typed, limit - used);
    }
    if (!typed.empty()) {
        changeText(_text + typed);
    }
}

void EditBox::deleteBackward() {
    beginEditing();
    if (_editing && !_text.empty()) {
        // Cutting by UTF-8 length removes a whole character, not one byte; the empty check above
        // keeps the length from going below zero.
        changeText(utf8::prefix(_text, utf8::length(_text) - 1));
    }
}

void EditBox::changeText(const std::string& text) {
    setText(text);
    if (_delegate) {
        _delegate->editBoxTextChanged(this, _text);
    }
}

void EditBox::pressReturn() {
    beginEditing();
    if (!_editing) {
        return;
    }
    // The delegate may remove the box from its tree.
    retain();
    endEditing();
    // Read again after endEditing(), since editBoxEditingEnded may have replaced or cleared the
    // delegate.
    if (_delegate) {
        _delegate->editBoxReturn(this);
    }
    release();
}

void EditBox::endEditing() {
    if (!_editing) {
        return;
    }
    // Cleared before the callback, so a delegate that calls endEditing() again returns at once and
    // is not notified twice.
    _editing = false;
    if (_delegate) {
        _delegate->editBoxEditingEnded(this);
    }
}

}  // namespace engine
