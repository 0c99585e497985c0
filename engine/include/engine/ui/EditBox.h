// A text box: a nine-slice background, a text or placeholder, and the platform keyboard.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Control.h"

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    // After keyboard input changed the text.
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* box) = 0;

protected:
    virtual ~EditBoxDelegate() = default;
};

// A press let go inside opens the keyboard unless the box is disabled; at most one box has the
// keyboard at a time. Keyboard input goes to insertText and pressReturn (from the platform, or
// the rig's typeText and pressReturn). The text never holds more than the maximum length in
// UTF-8 characters: input beyond it is dropped. Touch priority 0 unless set; anchor (0.5, 0.5).
class EditBox : public Control {
public:
    // Null without a background.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    ~EditBox() override;
    virtual bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);

    // Cut to the maximum length; no delegate call.
    virtual void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    virtual void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    virtual void setFont(const std::string& fontName, float fontSize);
    virtual void setFontColor(const Color3& color);
    const Color3& getFontColor() const { return m_fontColor; }
    virtual void setPlaceholderFontColor(const Color3& color);
    const Color3& getPlaceholderFontColor() const { return m_placeholderColor; }
    // In UTF-8 characters; 0 or less is no limit. A smaller limit cuts the text at once.
    virtual void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }
    virtual void setPasswordMode(bool on);
    bool isPasswordMode() const { return m_passwordMode; }
    // What the box shows: the placeholder while the text is empty, a dot per character in
    // password mode, else the text.
    std::string getDisplayedText() const;
    bool isShowingPlaceHolder() const { return m_text.empty(); }

    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    Scale9Sprite* getBackground() const { return m_background; }
    // The label that shows the displayed text, 5 points in from the left, centred in height.
    Label* getLabel() const { return m_label; }

    // Nothing while the box is disabled or hidden; another box's editing ends first.
    virtual void openKeyboard();
    // Editing ends (without a return).
    virtual void closeKeyboard();
    bool hasKeyboard() const;
    // The box that has the keyboard, or null.
    static EditBox* getKeyboardBox();
    // Keyboard input, appended; characters past the maximum length are dropped.
    virtual void insertText(const std::string& text);
    // The return key: editing ends, then the delegate hears the return.
    virtual void pressReturn();

    // Disabling closes the keyboard.
    void setEnabled(bool enabled) override;
    void setContentSize(const Size& size) override;
    void touchEnded(Touch* touch) override;
    // Leaving the scene closes the keyboard.
    void onExit() override;

    // The number of UTF-8 characters, and the text cut after `count` of them.
    static int characterCount(const std::string& text);
    static std::string firstCharacters(const std::string& text, int count);

protected:
    EditBox() = default;

private:
    void updateLabel();

    Scale9Sprite* m_background = nullptr;  // a child
    Label* m_label = nullptr;              // a child
    EditBoxDelegate* m_delegate = nullptr;
    std::string m_text;
    std::string m_placeHolder;
    Color3 m_fontColor;
    Color3 m_placeholderColor = Color3(166, 166, 166);
    int m_maxLength = 0;
    bool m_passwordMode = false;
};

}  // namespace engine
