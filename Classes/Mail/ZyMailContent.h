// The pop-up that shows a whole mail: its title and text on a board with confirm and delete.
#pragma once

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

namespace engine {
class Scale9Sprite;
}
class ZyButton;
class ZyLabel;
class ZyMailDataIndex;

// A plain layer inside the modal dialog that holds it: the dialog takes the touches.
class ZyMailContent : public ZyLayer {
public:
    static constexpr float kBoardWidth = 560;
    static constexpr float kBoardHeight = 400;

    static ZyMailContent* create();

    virtual void parseMailData(ZyMailDataIndex* mail);
    virtual void parseMailButton(ZyMailDataIndex* /*mail*/) {}
    virtual void layout();

    void ConfirmButtonTouchCallBack(engine::Object* target, engine::ObjectSelector selector);
    // The parameter is handed to the callback; not held.
    void DeleteButtonTouchCallBack(engine::Object* target, engine::ObjectSelector selector,
                                   engine::Object* parameter);

    engine::Scale9Sprite* getBoard() const { return m_board; }
    ZyButton* getConfirmButton() const { return m_confirm; }
    ZyButton* getDeleteButton() const { return m_delete; }
    ZyButton* getThirdButton() const { return m_third; }
    ZyLabel* getTitleLabel() const { return m_title; }
    ZyLabel* getTextLabel() const { return m_text; }

protected:
    ZyMailContent() = default;
    bool init() override;
    static ZyButton* boardButton(int caption);

private:
    engine::Scale9Sprite* m_board = nullptr;
    ZyButton* m_confirm = nullptr;
    ZyButton* m_delete = nullptr;
    ZyButton* m_third = nullptr;
    ZyLabel* m_title = nullptr;
    ZyLabel* m_text = nullptr;
};

// The normal mail's pop-up: two more buttons with captions that a mail's own body would name;
// this store keeps no such body, so the captions stay empty.
class ZyMailNormalContent : public ZyMailContent {
public:
    static ZyMailNormalContent* create();

    void layout() override;

    ZyButton* getExtraButton(int i) const { return i == 0 ? m_buttons[0] : m_buttons[1]; }
    ZyLabel* getExtraLabel(int i) const { return i == 0 ? m_labels[0] : m_labels[1]; }

protected:
    ZyMailNormalContent() = default;
    bool init() override;

private:
    ZyButton* m_buttons[2] = {};
    ZyLabel* m_labels[2] = {};
};

// The event mail's pop-up: the plain one.
class ZyMailEventContent : public ZyMailContent {
public:
    static ZyMailEventContent* create();

protected:
    ZyMailEventContent() = default;
};
