// The registration pop-up: a user name and a password for an account that has none.
#pragma once

#include <string>

#include "Global/UI/ZyLayer.h"

namespace engine {
class EditBox;
}
class ZyButton;

class ZyRegister : public ZyNewLayer {
public:
    static constexpr int kTouchPriority = -120;
    static constexpr int kEditBoxMaxLength = 16;
    // Shorter names and passwords, in bytes, are refused.
    static constexpr size_t kMinNameBytes = 4;
    static constexpr size_t kMinPasswordBytes = 6;
    // Where the name goes; the digest goes to protected storage only.
    static constexpr const char* kUserNameKey = "UserRecord.username";
    static constexpr const char* kPasswordKey = "UserRecord.password";

    static ZyRegister* create();

    void registerNow(engine::Object* sender);
    void registerLater(engine::Object* sender);
    // The registration answer: the magic-stone reward (0 or more), -19 for a taken name, or
    // none for an answer without a reward.
    void registerSuccessful(engine::Object* answer);

    engine::EditBox* getNameBox() const { return m_nameBox; }
    engine::EditBox* getPasswordBox() const { return m_passwordBox; }
    engine::EditBox* getConfirmBox() const { return m_confirmBox; }
    ZyButton* getRegisterButton() const { return m_registerButton; }
    ZyButton* getLaterButton() const { return m_laterButton; }

protected:
    ZyRegister() = default;
    bool init() override;

private:
    engine::EditBox* addBox(int placeholder, bool password, const engine::Point& at);
    void setButtonsEnabled(bool enabled);
    void alert(const std::string& text);

    engine::EditBox* m_nameBox = nullptr;
    engine::EditBox* m_passwordBox = nullptr;
    engine::EditBox* m_confirmBox = nullptr;
    ZyButton* m_registerButton = nullptr;
    ZyButton* m_laterButton = nullptr;
    // What the last attempt sent; the digest is the account's password, kept in memory only.
    std::string m_userName;
    std::string m_digest;
};
