// A tip bubble that types its text a character at a time and, once closed, reports its id.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class ZyLabel;

class ZyOpenTutorialTip : public engine::Layer {
public:
    static const int kBubbleTag = 7073;
    static const int kFirstCharacterTag = 7076;  // character i has tag 7076 + i
    static const int kCharactersPerLine = 15;
    static const int kTouchPriority = -500;
    static constexpr float kSecondsPerCharacter = 0.045f;

    // `tipId` -1 reports nothing when the tip closes.
    static ZyOpenTutorialTip* create(const std::string& text, int tipId);

    // The bubble pops up, then the characters appear one after another, fifteen a line.
    virtual void setText(const std::string& text);
    // Shows every character at once, white and opaque, and ends the typing.
    virtual void endTextAction();

    const std::string& getText() const { return m_text; }
    unsigned getCharacterCount() const { return m_characterCount; }
    bool isTyping() const { return m_typing; }
    int getTipId() const { return m_tipId; }
    // Null before setText.
    ZyLabel* getCharacterLabel(unsigned index) const;

    void onEnter() override;
    // While typing, a touch finishes the text. Otherwise the tip closes (and reports its id); it
    // claims the touch only when it lies inside the bubble, so others go on to the controls
    // beneath.
    bool touchBegan(engine::Touch* touch) override;

protected:
    ZyOpenTutorialTip() = default;

private:
    engine::Node* characterParent() const;

    std::string m_text;
    unsigned m_characterCount = 0;
    bool m_typing = false;
    int m_tipId = -1;
};
