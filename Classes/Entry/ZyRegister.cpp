// The registration pop-up: its boxes and buttons, the checks, the request and the answer.
#include "Entry/ZyRegister.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/CommonFunctions.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Values.h"
#include "engine/platform/UserDefaults.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/EditBox.h"

namespace {
// Builds a pop-up with three edit boxes and two buttons and runs one registration at a time.
// registerNow checks the boxes, keeps the name and digest in members, disables the buttons and
// sends the request. The answer comes back to registerSuccessful, which either enables the buttons
// for another try or credits the reward, stores the account from those members and removes the
// pop-up. registerLater leaves without sending anything. Both ways out complete the current
// tutorial step.
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kTextColour(255, 214, 135);
const float kAlertFontSize = 30;
const int kAlertOffset = 200;

const char* text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
}  // namespace

ZyRegister* ZyRegister::create() {
    auto* layer = new ZyRegister();
    return engine::finishCreate(layer, layer->init());
}

bool ZyRegister::init() {
    if (!ZyNewLayer::init()) return false;
    setSwallowEvent(true);
    setTouchPriority(kTouchPriority);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 205), win.width, win.height), -2);

    ZySprite* frame = ZySprite::create("register_frame_bg1.png");
    // The frame carries both buttons, so creation fails without it; the inner picture and the hint
    // may be missing.
    if (!frame) return false;
    frame->setPosition(engine::Point(0, -10), kZyAlignmentCenter);
    addChild(frame);
    const engine::Size f = frame->getContentSize();
    if (ZySprite* inner = ZySprite::create("register_frame_bg2.png")) {
        inner->setPosition(engine::Point(f.width / 2, f.height - 82));
        frame->addChild(inner);
    }

    // A box that could not be made stays null and init goes on; registerNow then refuses the
    // attempt as if the box were empty.
    m_nameBox = addBox(411, false, engine::Point(10, 120));
    m_passwordBox = addBox(412, true, engine::Point(10, 44));
    m_confirmBox = addBox(488, true, engine::Point(10, -36));

    if (ZyLabel* hint = ZyLabel::create(text(489), kFont, 36, engine::Size(400, 110),
                                        engine::TextAlignment::Center)) {
        hint->setPosition(ZyGetScreenPoint(10, -162, kZyAlignmentCenter));
        // One cycle takes 2.2 seconds and repeats for as long as the hint exists.
        hint->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeOut::create(1.0f), engine::FadeIn::create(1.2f)})));
        addChild(hint);
    }

    m_registerButton =
        ZyButton::create(ZySprite::create("register_frame_finish0.png"),
                         ZySprite::create("register_frame_finish1.png"), this,
                         engine::selector<engine::ObjectSelector>(&ZyRegister::registerNow));
    m_laterButton =
        ZyButton::create(ZySprite::create("register_frame_later0.png"),
                         ZySprite::create("register_frame_later1.png"), this,
                         engine::selector<engine::ObjectSelector>(&ZyRegister::registerLater));
    // setButtonsEnabled uses both pointers without a check, so a pop-up with only one button must
    // not come into being.
    if (!m_registerButton || !m_laterButton) return false;
    m_registerButton->setPosition(engine::Point(140, 98));
    m_laterButton->setPosition(engine::Point(346, 98));
    frame->addChild(m_registerButton);
    frame->addChild(m_laterButton);
    return true;
}

engine::EditBox* ZyRegister::addBox(int placeholder, bool password, const engine::Point& at) {
    engine::EditBox* box = engine::EditBox::create(engine::Size(385, 62),
                                                   engine::Scale9Sprite::create("editbox_bg.png"));
    if (!box) return nullptr;
    // Works out at -129, nine below the -120 of the layer, which swallows touches, so that the
    // boxes are asked before it.
    box->setDefaultTouchPriority(kTouchPriority - 9);
    box->setFontColor(kTextColour);
    box->setMaxLength(kEditBoxMaxLength);
    box->setPlaceHolder(text(placeholder));
    box->setPasswordMode(password);
    box->setPosition(ZyGetScreenPoint(at.x, at.y, kZyAlignmentCenter));
    addChild(box);
    return box;
}

void ZyRegister::alert(const std::string& message) {
    ZyBattleMenuLayer::showAlert(message, kAlertFontSize, nullptr, nullptr, nullptr, false,
                                 kAlertOffset);
}

void ZyRegister::setButtonsEnabled(bool enabled) {
    const ZyButtonState state = enabled ? kZyButtonStateNormal : kZyButtonStateDisabled;
    m_registerButton->setButtonState(state);
    m_laterButton->setButtonState(state);
}

void ZyRegister::registerNow(engine::Object*) {
    const std::string name = m_nameBox ? m_nameBox->getText() : std::string();
    const std::string password = m_passwordBox ? m_passwordBox->getText() : std::string();
    // The checks stop at the first failure, so one alert appears per press. Sizes are in bytes:
    // two three-byte UTF-8 characters make 6 and pass the minimum of 4 for a name.
    if (name.size() < kMinNameBytes) return alert(text(492));
    if (password.size() < kMinPasswordBytes) return alert(text(493));
    if (!m_confirmBox || m_confirmBox->getText() != password) return alert(text(490));
    engine::String* digest = encodePwd(password.c_str(), name.c_str());
    // The boxes stay editable while the request runs, so the answer handler works from these
    // copies and does not read the boxes again.
    m_userName = name;
    m_digest = digest ? digest->getString() : std::string();
    // Prevents a second request while this one is open; registerSuccessful enables the buttons
    // again if the attempt fails.
    setButtonsEnabled(false);
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // Set before the request is sent, so the answer finds its handler in place.
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyRegister::registerSuccessful),
        ZyDataManager::kEventRegister);
    data->requestRegister(m_userName, m_digest);
    if (ZyLayer* screen = runningScreen()) screen->showNetWorkLoading();
}

void ZyRegister::registerSuccessful(engine::Object* answer) {
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
    auto* value = dynamic_cast<engine::Integer*>(answer);
    // An answer that is null or not an Integer fails in the same way as a negative code. Only -19
    // brings an alert; the other failures just give the buttons back.
    if (!value || value->getValue() < 0) {
        if (value && value->getValue() == -19)
            ZyBattleMenuLayer::showAlert(text(498), kAlertFontSize, nullptr, nullptr, nullptr,
                                         false, kAlertOffset);
        setButtonsEnabled(true);
        return;
    }
    const int reward = value->getValue();
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // Zero is a success without a reward and shows text 556; a reward of 5 is formatted into text
    // 491.
    ZyBattleMenuLayer::showAlert(reward > 0 ? ZyFormatDisStr(491, reward) : std::string(text(556)),
                                 kAlertFontSize, nullptr, nullptr, nullptr,
                                 tutorial->isTutorialRunning());
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The reward is added to the player record held here, so 20 stones and a reward of 5 give 25.
    // This has to come before updateAllHeadInfo if the refreshed heads are to use the new sum.
    if (ZyPlayerData* player = data->getPlayerData(); player && reward > 0)
        player->setRoleMStone(player->getRoleMStone() + reward);
    data->getUserInfoData()->setUserPwd(engine::String::create(m_digest));
    SceneManager::sharedInstance()->updateAllHeadInfo();
    engine::UserDefaults* defaults = engine::UserDefaults::getInstance();
    defaults->setStringForKey(kUserNameKey, m_userName);
    defaults->setProtectedString(kPasswordKey, m_digest);
    defaults->flush();
    // Removal, or whatever the next tutorial step does, may drop the last other reference; this
    // one keeps the object alive until the method returns.
    engine::RefPtr<ZyRegister> keep = this;
    tutorial->completeCurrentStep();
    removeFromParent(true);
}

void ZyRegister::registerLater(engine::Object*) {
    // The pop-up goes first here, before the alert and the tutorial step, so the reference has to
    // be taken before the removal.
    engine::RefPtr<ZyRegister> keep = this;
    removeFromParent(true);
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    if (tutorial->isTutorialRunning()) ZyBattleMenuLayer::showAlert(text(496), kAlertFontSize);
    // Called whether or not a tutorial is running; only the alert depends on that.
    tutorial->completeCurrentStep();
}
