// The role-name layer: its controls, the random name, the confirm and the server's answer.
#include "Entry/ZyRoleNameInputLayer.h"

#include "Entry/ZyRandNameHelper.h"
#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Values.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/EditBox.h"

namespace {
// Offers a random name and sends it to the server. init builds the title, the buttons and a
// per-frame observer, while onEnter adds the edit box, which is later found by its tag and not
// through a member. The random button rewrites the box's text, the observer turns that text into
// the confirm button's state, and confirmNameCallback sends it. The answer goes to
// modifyNameCallback, which completes a tutorial step or shows a hint; the layer does not remove
// itself.
const char* const kFont = "JLinXin.ttf";
const char* const kTextBox = "rolename_textbox.png";
const char* const kEditBoxImage = "editbox_bg.png";
const char* const kButtonNormal = "zysortbutton_normal-179x46.png";
const char* const kButtonSelected = "zysortbutton_selected-179x46.png";
const char* const kButtonDisabled = "zysortbutton_disable-179x46.png";
const engine::Color3 kNameColour(255, 214, 135);

// A frame of a loaded sheet, else the picture file of that name.
ZySprite* picture(const char* name) {
    if (engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))
        return ZySprite::createWithSpriteFrameName(name);
    return ZySprite::create(name);
}

// Window height relative to 960: a height of 1136 gives about 1.18, so an offset of 120 becomes
// 142.
float heightScale() { return engine::Director::getInstance()->getWinSize().height / 960; }
}  // namespace

ZyRoleNameInputLayer* ZyRoleNameInputLayer::create() {
    auto* layer = new ZyRoleNameInputLayer();
    return engine::finishCreate(layer, layer->init());
}

ZyRoleNameInputLayer::~ZyRoleNameInputLayer() {
    // Stops inputObserver, which init scheduled on this object.
    unscheduleAllSelectors();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    // Drops the cache entries by file name. ZyRegister uses the same edit box picture, so a pop-up
    // made afterwards may have to load it again.
    for (const char* name : {"warriormedal.png", kTextBox, kEditBoxImage})
        textures->removeTextureForKey(name);
}

// Only a failing base init makes creation fail. A control that cannot be made is left out, and the
// methods that use the box or the confirm button check for null.
bool ZyRoleNameInputLayer::init() {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    setSwallowPriority(kTouchPriority);
    if (ZyMainBorder* border = ZyMainBorder::create()) addChild(border);

    const float scale = heightScale();
    if (ZyLabel* title = ZyLabel::create(CGameData::sharedInstance()->GetDisStr(99), kFont, 32)) {
        title->setColor(kNameColour);
        title->setAnchorPoint(engine::Point(0.5f, 0.5f));
        title->setPosition(ZyGetScreenPoint(0, scale * 120, kZyAlignmentCenter));
        addChild(title);
    }
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kTextBox)) {
        // Leaves a rim of 18 points on each side unstretched: in a picture 60 points wide, the
        // part that stretches is 60 - 36 = 24 wide.
        frame->setCapInsets(engine::Rect(18, 18, frame->getContentSize().width - 36,
                                         frame->getContentSize().height - 36));
        frame->setPreferredSize(engine::Size(443, 65));
        frame->setPosition(ZyGetScreenPoint(0, 0, kZyAlignmentCenter));
        addChild(frame);
    }
    m_randomButton = ZyButton::create(
        picture(kButtonNormal), picture(kButtonSelected), this,
        engine::selector<engine::ObjectSelector>(&ZyRoleNameInputLayer::makeRandomNameCallback));
    if (m_randomButton) {
        m_randomButton->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(597),
                                               engine::Point());
        m_randomButton->setPosition(ZyGetScreenPoint(-120, scale * -120, kZyAlignmentCenter));
        addChild(m_randomButton);
    }
    // Unlike the random button, this one is given a third picture, because the observer disables
    // it while there is no name.
    ZyButton* confirm = ZyButton::create(
        picture(kButtonNormal), picture(kButtonSelected), picture(kButtonDisabled), this,
        engine::selector<engine::ObjectSelector>(&ZyRoleNameInputLayer::confirmNameCallback));
    if (confirm) {
        confirm->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(100),
                                        engine::Point());
        confirm->setPosition(ZyGetScreenPoint(120, scale * -120, kZyAlignmentCenter));
        // Disabled until the box holds a name.
        confirm->setButtonState(kZyButtonStateDisabled);
        addChild(confirm, 0, kConfirmTag);
    }
    // Polling each frame means that code changing the box's text need not update the confirm
    // button itself.
    schedule(engine::selector<engine::TickSelector>(&ZyRoleNameInputLayer::inputObserver));
    return true;
}

void ZyRoleNameInputLayer::onEnter() {
    ZyLayer::onEnter();
    // The layer can enter more than once; a second box would share the tag and cover the name
    // already chosen.
    if (getEditBox()) return;
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kEditBoxImage);
    engine::EditBox* box = engine::EditBox::create(engine::Size(410, 80), background);
    if (!box) return;
    box->setDefaultTouchPriority(getTouchPriority() - 9);
    box->setFontColor(kNameColour);
    box->setMaxLength(kEditBoxMaxLength);
    // Empty when the name store has no surnames or no given names; the confirm button then stays
    // disabled.
    box->setText(ZyRandNameHelper::sharedInstance()->GetRandName());
    box->setPosition(ZyGetScreenPoint(0, 0, kZyAlignmentCenter));
    // The keyboard never opens: the name comes only from the random names.
    box->setEnabled(false);
    addChild(box, 0, kEditBoxTag);
}

engine::EditBox* ZyRoleNameInputLayer::getEditBox() const {
    // The cast gives null both for a missing child and for one of another type, so callers need a
    // single check.
    return dynamic_cast<engine::EditBox*>(getChildByTag(kEditBoxTag));
}

ZyButton* ZyRoleNameInputLayer::getConfirmButton() const {
    return dynamic_cast<ZyButton*>(getChildByTag(kConfirmTag));
}

void ZyRoleNameInputLayer::inputObserver(float) {
    ZyButton* confirm = getConfirmButton();
    // Writing a state during a press would overwrite Pressed on the next frame, so the button is
    // left alone until the press ends.
    if (!confirm || confirm->getButtonState() == kZyButtonStatePressed) return;
    engine::EditBox* box = getEditBox();
    const bool named = box && !box->getText().empty();
    confirm->setButtonState(named ? kZyButtonStateNormal : kZyButtonStateDisabled);
}

void ZyRoleNameInputLayer::makeRandomNameCallback(engine::Object*) {
    // Draws are independent, so the same name can come up again. An empty draw clears the box, and
    // the observer then disables the confirm button.
    if (engine::EditBox* box = getEditBox())
        box->setText(ZyRandNameHelper::sharedInstance()->GetRandName());
}

void ZyRoleNameInputLayer::confirmNameCallback(engine::Object*) {
    engine::EditBox* box = getEditBox();
    // The button's state can lag a frame behind the text, so the text is checked again before
    // anything is sent.
    if (!box || box->getText().empty()) {
        showHint(CGameData::sharedInstance()->GetDisStr(101));
        return;
    }
    ZyDataManager* data = ZyDataManager::sharedInstance();
    data->requestModifyNickName(box->getText());
    data->setHttpRequetEventCallBack(
        this, engine::selector<engine::ObjectSelector>(&ZyRoleNameInputLayer::modifyNameCallback),
        ZyDataManager::kEventNickname);
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->showNetWorkLoading();
}

void ZyRoleNameInputLayer::modifyNameCallback(engine::Object* answer) {
    // Done before the answer is looked at, so the loading display goes away whatever the result.
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->hideNetWorkLoading();
    auto* value = dynamic_cast<engine::Integer*>(answer);
    // An answer that is not an Integer counts as 0 and ends in the last branch.
    const int result = value ? value->getValue() : 0;
    if (result > 0) {
        // The data manager keeps the name the server answered (it may have normalised it).
        ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
        // Completes step 2 only, so a name accepted at another point does not push the tutorial
        // forward.
        if (tutorial->getCurrentStep() == 2) tutorial->completeCurrentStep();
    } else if (result == -17) {
        showHint(CGameData::sharedInstance()->GetDisStr(497));
    } else {
        // The empty text replaces an earlier refusal, which would otherwise stay on screen after a
        // different failure.
        showHint("");
    }
}

void ZyRoleNameInputLayer::showHint(const std::string& text) {
    // Taken away before the new label is made, so at most one hint exists and the old one goes
    // even if creation fails.
    removeChildByTag(kHintTag, true);
    ZyLabel* hint = ZyLabel::create(text, kFont, 34);
    if (!hint) return;
    hint->setPosition(ZyGetScreenPoint(0, heightScale() * -250, kZyAlignmentCenter));
    // The fade starts from zero; without this the hint could show at full strength before the
    // action's first step.
    hint->setOpacity(0);
    addChild(hint, 0, kHintTag);
    hint->runAction(engine::FadeIn::create(kHintFade));
}
