// The role-name layer: a name drawn from the random names, never typed, sent to the server.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

namespace engine {
class EditBox;
}
class ZyButton;

class ZyRoleNameInputLayer : public ZyLayer {
public:
    static constexpr int kTouchPriority = -200;
    static constexpr int kEditBoxTag = 12;
    static constexpr int kConfirmTag = 13;
    static constexpr int kHintTag = 501;
    static constexpr int kEditBoxMaxLength = 16;
    static constexpr float kHintFade = 0.5f;

    static ZyRoleNameInputLayer* create();
    ~ZyRoleNameInputLayer() override;

    // Adds the edit box, with a random name, the first time it enters.
    void onEnter() override;

    void confirmNameCallback(engine::Object* sender);
    void makeRandomNameCallback(engine::Object* sender);
    // The nickname answer: 1 accepted, -17 a name the server refused, 0 unreadable.
    void modifyNameCallback(engine::Object* answer);
    // Every frame: the confirm button is enabled while the box holds a name.
    void inputObserver(float dt);

    // Null before the first entry.
    engine::EditBox* getEditBox() const;
    ZyButton* getConfirmButton() const;
    ZyButton* getRandomButton() const { return m_randomButton; }

protected:
    ZyRoleNameInputLayer() = default;
    bool init() override;

private:
    void showHint(const std::string& text);

    ZyButton* m_randomButton = nullptr;
};
