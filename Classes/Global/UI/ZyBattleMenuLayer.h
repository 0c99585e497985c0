// The program-wide modal dialog (stand-in: the one-button alert only).
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"
#include "engine/base/Selector.h"

// FIXME: replaced by the modal dialog (board, dim, text block, buttons, priorities, the confirm,
// input-box and network-error forms); this keeps the alert's text and its one button, which
// runs the caller's callback with the dialog and closes it.
class ZyBattleMenuLayer : public ZyLayer {
public:
    // Over the running scene; with no scene the dialog is built and dropped.
    static void showAlert(const std::string& text, float fontSize, engine::Object* target = nullptr,
                          engine::ObjectSelector selector = nullptr);

    const std::string& getText() const { return m_text; }
    float getFontSize() const { return m_fontSize; }
    // What the button does when pressed.
    void pressButton();

private:
    ZyBattleMenuLayer() = default;

    std::string m_text;
    float m_fontSize = 0;
    engine::Object* m_target = nullptr;
    engine::ObjectSelector m_selector = nullptr;
};
