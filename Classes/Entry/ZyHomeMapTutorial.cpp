// The home screen's tutorial: the driver by step, the guide masks and map lists, the starter-pet
// choice, and the registration or the end of the tutorial.
#include <json/value.h>

#include "Entry/ZyHomeMap.h"
#include "Entry/ZyRegister.h"
#include "Entry/ZyRoleNameInputLayer.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyGuideMaskLayer.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTutorialGuide.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyLevel.h"
#include "engine/base/Values.h"
#include "engine/scene/Director.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const char* const kButtonNormal = "zysortbutton_normal-179x46.png";
const char* const kButtonSelected = "zysortbutton_selected-179x46.png";
const engine::Color3 kTitleColour(255, 210, 0);
const int kTitleText = 453;
const int kCardText = 454;
const int kConfirmText = 322;
const int kCancelText = 324;
const float kStarterSpacing = 250;

ZyTutorialManager* tutorial() { return ZyTutorialManager::sharedInstance(); }
ZyTutorialGuide* guide() { return ZyTutorialGuide::sharedInstance(); }
ZyDataManager* data() { return ZyDataManager::sharedInstance(); }
ZyLayer* runningScreen() { return SceneManager::sharedInstance()->getCurrentRunningLayer(); }
std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::ObjectSelector objectSelector(void (ZyHomeMap::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

// A null parent or a missing child is simply passed over, so callers need no test of their own.
void removeTag(engine::Node* parent, int tag) {
    if (parent && parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

// A swallowing cover of its own fixed priority for the starter-pet choice.
class ZyStarterPetLayer : public ZyNewLayer {
public:
    // The priority must be given here because it is applied during initialisation. Callers test
    // the result before using it.
    static ZyStarterPetLayer* create(int priority) {
        auto* layer = new ZyStarterPetLayer();
        return engine::finishCreate(layer, layer->initWithPriority(priority));
    }

private:
    bool initWithPriority(int priority) {
        if (!ZyNewLayer::init()) return false;
        setSwallowEvent(true);
        // The list passes -100 and the card -110, so the two covers do not share a priority while
        // both are open.
        setTouchPriority(priority);
        // The border lies at z -1, behind the pictures and buttons added later. A missing border
        // or title does not make the layer fail.
        if (ZyMainBorder* border = ZyMainBorder::create()) addChild(border, -1);
        if (ZyLabel* title = ZyLabel::create(disStr(kTitleText), kFont, 36)) {
            title->setColor(kTitleColour);
            title->setAnchorPoint(engine::Point(0, 1));
            title->setPosition(ZyGetScreenPoint(40, -50, kZyAlignmentTopLeft));
            addChild(title);
        }
        return true;
    }
};

// A handbook entry's text or number field as text.
std::string entryText(const Json::Value& entry, const char* key) {
    // Looking up a key in a JSON value that is not an object is an error in the library, hence the
    // test first. An absent key or another type ends as empty text, while the number 7 becomes
    // "7".
    const Json::Value& v = entry.isObject() ? entry[key] : Json::Value::nullSingleton();
    if (v.isString()) return v.asString();
    if (v.isInt()) return std::to_string(v.asInt());
    return std::string();
}

int entryLooks(const Json::Value& entry) {
    const Json::Value& v = entry.isObject() ? entry["pet_looks"] : Json::Value::nullSingleton();
    // Without a usable number the look is 0, which the callers put into the picture's file name
    // like any other.
    return v.isInt() ? v.asInt() : 0;
}

ZyButton* sortArtButton(ZyHomeMap* target, void (ZyHomeMap::*action)(engine::Object*),
                        const std::string& caption) {
    ZyButton* button =
        ZyButton::create(ZySprite::create(kButtonNormal), ZySprite::create(kButtonSelected), target,
                         objectSelector(action));
    if (button) button->setButtonBMLabelString(caption, engine::Point());
    return button;
}

int petIdOf(engine::Object* parameter) {
    auto* id = dynamic_cast<engine::Integer*>(parameter);
    // An absent parameter or one of another class gives 0, which selectTutorialPet then looks up
    // in the handbook like any id.
    return id ? id->getValue() : 0;
}
}  // namespace

// Also serves as the answer handler of the starter-pet request. It takes the step from the
// tutorial manager, not from its argument, so the step has to be set before this runs.
void ZyHomeMap::updateTutorialShow(engine::Object* /*sender*/) {
    ZyTutorialManager* t = tutorial();
    if (!t->isTutorialRunning()) return;
    const float w = engine::Director::getInstance()->getWinSize().width;
    switch (t->getCurrentStep()) {
    case -1:
    case 4:
    case 400:
    case 500:
    case 900:
    case 1000: guide()->showTutorialDialog(); break;
    case 800:
        removeTag(this, kTutorialOverlayTag);
        guide()->showTutorialDialog();
        break;
    case 2:
        guide()->removeTouchLayer();
        // Running step 2 again keeps the naming layer already open, along with what has been typed
        // into it.
        if (!getChildByTag(kRoleNameTag))
            if (ZyRoleNameInputLayer* naming = ZyRoleNameInputLayer::create())
                addChild(naming, 5, kRoleNameTag);
        break;
    case 401:
    // Steps 401 and 601 share one mask, which 402 and 602 take away. On a screen 640 wide its x is
    // 112, and for step 901 it is 324.
    case 601: addBottomMenuMask(520, w / 2 - 208); break;
    case 901: addBottomMenuMask(528, w / 2 + 4); break;
    case 402:
    case 602: removeTag(this, kTutorialOverlayTag); break;
    case 902:
        // The overlay is taken away here only when it is a layer; another kind of node under the
        // same tag stays.
        if (dynamic_cast<engine::Layer*>(getChildByTag(kTutorialOverlayTag)))
            removeTag(this, kTutorialOverlayTag);
        break;
    case 501: openGuideMapList(437, 451); break;
    case 801: openGuideMapList(441, 452); break;
    case 600:
        guide()->showTutorialDialog();
        t->addTemporaryCards();
        break;
    case 1001: openStarterList(); break;
    case 1002:
        // The starter pet's answer: the request's own handlers are done with.
        if (data()->netErrorCancelAction.target == this)
            data()->netErrorCancelAction = ZyDataManager::TargetAction();
        if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
        guide()->showTutorialDialog();
        break;
    case 1100: registerOrEnd(); break;
    case kZyTutorialStepLast: endTutorial(); break;
    default: break;
    }
}

void ZyHomeMap::addBottomMenuMask(int caption, float x) {
    guide()->removeTouchLayer();
    // The old overlay goes first, so that at most one mask stands under the tag. If the new one
    // cannot be made, none is left.
    removeTag(this, kTutorialOverlayTag);
    ZyGuideMaskLayer* mask = ZyGuideMaskLayer::create();
    if (!mask) return;
    // The button beneath completes the step.
    mask->setHoleCompletesStep(false);
    const std::string text = disStr(caption);
    mask->onSetSpriteAndPosition(100, 100, engine::Point(x, 0), kZyArrowTop, text.c_str(),
                                 kZyMaskFrameCircle);
    addChild(mask, kTutorialMaskZOrder, kTutorialOverlayTag);
}

void ZyHomeMap::openGuideMapList(int mapName, int caption) {
    guide()->removeTouchLayer();
    ZyFirstLevel* map = ZyFirstLevel::create();
    if (!map) return;
    map->setLevelName(engine::String::create(disStr(mapName)));
    engine::Array* maps = engine::Array::create();
    // The list is built from an array, so the single guide map is wrapped in one.
    maps->addObject(map);
    ZyFirstLevelList* list = ZyFirstLevelList::create(maps);
    if (!list) return;
    SceneManager::sharedInstance()->addNavigationLayer(list, true, kZyAnimationVertical);
    // The running screen is asked for after the list has been added to the navigation. Both the
    // mask and the removal of an older overlay apply to that screen, not to this object.
    ZyLayer* screen = runningScreen();
    ZyGuideMaskLayer* mask = screen ? ZyGuideMaskLayer::create() : nullptr;
    if (!mask) return;
    // The map's row completes the step.
    mask->setHoleCompletesStep(false);
    const std::string text = disStr(caption);
    mask->onSetSpriteAndPosition(560, 106, ZyGetScreenPoint(41, -380, kZyAlignmentTopLeft),
                                 kZyArrowBottom, text.c_str(), kZyMaskFrameDimmed);
    removeTag(screen, kTutorialOverlayTag);
    screen->addChild(mask, kTutorialMaskZOrder, kTutorialOverlayTag);
}

void ZyHomeMap::openStarterList() {
    guide()->removeTouchLayer();
    // Reached from step 1001 and again from tutorialPetRefused, so a list that is already open is
    // kept rather than doubled.
    if (getChildByTag(kStarterListTag)) return;
    ZyStarterPetLayer* list = ZyStarterPetLayer::create(kStarterListPriority);
    if (!list) return;
    // Holds a reference to each id for as long as the choice is open, because the buttons hand
    // these same objects to the callbacks.
    m_starterIds = engine::Array::create();
    ZyPetHandBookHelper* handbook = ZyPetHandBookHelper::sharedInstance();
    for (int i = 0; i < 3; ++i) {
        const int id = kStarterPets[i];
        engine::Integer* parameter = engine::Integer::create(id);
        m_starterIds->addObject(parameter);
        // A pet the handbook lacks is not offered.
        const Json::Value* entry = handbook->getPetHandBook(id);
        if (!entry) continue;
        // The three rows lie at y 250, 0 and -250 for the ids 493, 492 and 491. A row left out
        // does not move the others.
        const float y = kStarterSpacing - kStarterSpacing * static_cast<float>(i);
        if (ZySprite* picture =
                ZySprite::create(ZySafeFormat("tutorial_pet_small_%d.png", entryLooks(*entry)))) {
            picture->setPosition(ZyGetScreenPoint(185, y, kZyAlignmentLeft));
            list->addChild(picture);
        }
        ZyButton* button =
            sortArtButton(this, &ZyHomeMap::selectTutorialPet, entryText(*entry, "pet_name"));
        if (!button) continue;
        // The id travels with the button: selectTutorialPet receives this object and passes it on
        // to the confirm button.
        button->setCallbackParamater(parameter);
        button->setPosition(ZyGetScreenPoint(465, y, kZyAlignmentLeft));
        list->addChild(button);
    }
    addChild(list, kStarterListZOrder, kStarterListTag);
}

void ZyHomeMap::selectTutorialPet(engine::Object* petId) {
    const Json::Value* entry =
        ZyPetHandBookHelper::sharedInstance()->getPetHandBook(petIdOf(petId));
    // The lookup comes before the old card is removed, so an unknown id leaves the screen
    // unchanged.
    if (!entry) return;
    // Choosing another pet replaces the open card, so only one stands under the tag.
    removeTag(this, kStarterCardTag);
    ZyStarterPetLayer* card = ZyStarterPetLayer::create(kStarterCardPriority);
    if (!card) return;
    if (ZySprite* picture =
            ZySprite::create(ZySafeFormat("tutorial_pet_big_%d.png", entryLooks(*entry)))) {
        picture->setPosition(ZyGetScreenPoint(0, 80, kZyAlignmentCenter));
        card->addChild(picture);
    }
    if (ZyLabel* name = ZyLabel::create(entryText(*entry, "pet_name"), kFont, 34)) {
        name->setPosition(ZyGetScreenPoint(0, 350, kZyAlignmentCenter));
        card->addChild(name);
    }
    if (ZyLabel* hint = ZyLabel::create(disStr(kCardText), kFont, 30)) {
        hint->setPosition(ZyGetScreenPoint(0, -290, kZyAlignmentCenter));
        card->addChild(hint);
    }
    if (ZyButton* confirm =
            sortArtButton(this, &ZyHomeMap::confirmTutorialPet, disStr(kConfirmText))) {
        // This is the same object the list's button carried, not a copy, which is why
        // confirmTutorialPet has to keep it alive while it clears the list.
        confirm->setCallbackParamater(petId);
        confirm->setPosition(ZyGetScreenPoint(-150, 100, kZyAlignmentBottom));
        card->addChild(confirm);
    }
    if (ZyButton* cancel =
            sortArtButton(this, &ZyHomeMap::cancelTutorialPet, disStr(kCancelText))) {
        cancel->setPosition(ZyGetScreenPoint(150, 100, kZyAlignmentBottom));
        card->addChild(cancel);
    }
    addChild(card, kStarterCardZOrder, kStarterCardTag);
}

// The ids stay held as well, so another pet can be chosen from the list right away.
void ZyHomeMap::cancelTutorialPet(engine::Object* /*sender*/) { removeTag(this, kStarterCardTag); }

void ZyHomeMap::confirmTutorialPet(engine::Object* petId) {
    // The parameter belongs to the list about to go.
    engine::RefPtr<engine::Object> keep = petId;
    // Removing the covers destroys the button whose callback is running, so the screen holds a
    // reference to itself until the method returns.
    engine::RefPtr<ZyHomeMap> self = this;
    // The loading display goes up before the choice is taken down. Later it is hidden by step 1002
    // on an answer, or by tutorialPetRefused.
    if (ZyLayer* screen = runningScreen()) screen->showNetWorkLoading();
    removeTag(this, kStarterListTag);
    removeTag(this, kStarterCardTag);
    if (auto* id = dynamic_cast<engine::Integer*>(petId)) {
        ZyDataManager* d = data();
        // All three outcomes (answer, refusal and cancelled network error) get their handlers
        // before the request is sent.
        d->setHttpRequetEventCallBack(this, objectSelector(&ZyHomeMap::updateTutorialShow),
                                      ZyDataManager::kEventTutorialPet);
        // A refusal or a cancelled network error brings the choice back.
        d->setRefusalCallBack(this, objectSelector(&ZyHomeMap::tutorialPetRefused),
                              ZyDataManager::kEventTutorialPet);
        d->netErrorCancelAction = ZyDataManager::TargetAction{
            this, objectSelector(&ZyHomeMap::tutorialPetNetErrorCancelled)};
        // The step is set before the request because the answer runs updateTutorialShow, which
        // must find 1002 to hide the loading display and open the dialog.
        tutorial()->setCurrentStep(1002);
        d->requestTutorialPet(id->getValue());
    } else if (ZyLayer* screen = runningScreen()) {
        // Without an id no request goes out and no answer would end the wait, so it is ended here.
        screen->hideNetWorkLoading();
    }
    // The ids are let go only after the value has been read; the local reference still covers the
    // chosen one until the return.
    m_starterIds = nullptr;
}

void ZyHomeMap::tutorialPetRefused(engine::Object* /*sender*/) {
    if (data()->netErrorCancelAction.target == this)
        data()->netErrorCancelAction = ZyDataManager::TargetAction();
    if (ZyLayer* screen = runningScreen()) screen->hideNetWorkLoading();
    // Opening the list again also creates new id objects, since confirming released the earlier
    // ones.
    openStarterList();
}

void ZyHomeMap::tutorialPetNetErrorCancelled(engine::Object* dialog) {
    ZyDataManager* d = data();
    // The action is emptied before the default handling runs, so that handling no longer finds
    // this handler in the slot.
    d->netErrorCancelAction = ZyDataManager::TargetAction();
    d->defaultCancalAction(dialog);
    // The answer handler of the abandoned request is dropped; confirming again registers a new
    // one.
    d->clearCallback(ZyDataManager::kEventTutorialPet);
    // From here a cancelled error follows the same path as a refusal: the wait ends and the list
    // returns.
    tutorialPetRefused(nullptr);
}

void ZyHomeMap::registerOrEnd() {
    guide()->removeTouchLayer();
    ZyUserInfoData* identity = data()->getUserInfoData();
    engine::String* password = identity ? identity->getUserPwd() : nullptr;
    // A missing identity, a missing password and an empty one all count as not registered and lead
    // to the registration window.
    if (password && !password->getString().empty()) {
        endTutorial();
    } else if (ZyLayer* screen = runningScreen()) {
        // Either of its buttons completes the step: 1100 moves to 9998, which ends the tutorial.
        if (ZyRegister* pop = ZyRegister::create()) screen->addChild(pop, kRegisterZOrder);
    }
    // Runs on both paths, so the online time starts counting even while the registration window is
    // still open.
    startOnlineClock();
}

// Reached at the last step, and directly from step 1100 when a password is already stored. The
// closing step is set locally before it is reported to the server.
void ZyHomeMap::endTutorial() {
    tutorial()->setCurrentStep(kZyTutorialStepOver);
    guide()->removeTouchLayer();
    data()->reportTutorialStep(kZyTutorialStepOver);
}
