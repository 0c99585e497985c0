// The battle's top bar.
#include "Battle/Scene/ZyBattleMenuBar.h"

#include <string>

#include "Battle/Model/ZyPetModel.h"
#include "Global/Data/ZyResultData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"

// Builds the battle's top bar from a layout file, finds its parts by tag and writes the coin and
// pet counts of the current battle reward into the labels. init does the wiring and the first
// update; after that, a kMonsterDiedNotification runs monsterDied, which goes back to
// updateMenuContent. The counts are read afresh from ZyDataManager at each update, so no running
// total is kept here. Part pointers may be null, and the methods test them before use.
const char* const ZyBattleMenuBar::kLayoutFile = "battlemenu.ccbi";

namespace {

const char* const kMenuFrame = "battle_menu.png";
const float kMenuButtonShift = 10;

ZySprite* frameOrFile(const char* name) {
    if (ZySprite* s = ZySprite::createWithSpriteFrameName(name)) return s;
    return ZySprite::create(name);
}

}  // namespace

ZyBattleMenuBar* ZyBattleMenuBar::create() {
    auto* bar = new ZyBattleMenuBar();
    return engine::finishCreate(bar, bar->init());
}

bool ZyBattleMenuBar::init() {
    if (!engine::Layer::init()) return false;
    // Registered before the layout is read, so a bar without a layout is an observer too, and the
    // destructor's removal has a match.
    engine::NotificationCenter::getInstance()->addObserver(
        this, engine::selector<engine::NotificationSelector>(&ZyBattleMenuBar::monsterDied),
        kMonsterDiedNotification);
    m_layout = ZyEffectManager::GET_CCBI_Node(kLayoutFile);
    if (!m_layout) {
        engine::log("ZyBattleMenuBar: cannot read %s", kLayoutFile);
        // An unreadable layout still counts as success: the bar exists but is empty, and its part
        // pointers stay null.
        return true;
    }
    addChild(m_layout);
    // The cast gives null both for a missing tag and for a node of another class, so a changed
    // layout only leaves that part unused.
    m_coins = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kCoinsTag));
    m_pets = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kPetsTag));
    m_hidden = dynamic_cast<ZyLabel*>(m_layout->getChildByTag(kHiddenTag));
    m_menuButton = dynamic_cast<ZyButton*>(m_layout->getChildByTag(kMenuButtonTag));
    if (m_hidden) m_hidden->setVisible(false);
    if (m_menuButton) {
        m_menuButton->setButtonImage(frameOrFile(kMenuFrame), frameOrFile(kMenuFrame), nullptr);
        // Moves the button 10 units left of its place in the layout; the shift is relative, so it
        // must run once per loaded layout.
        m_menuButton->setPosition(m_menuButton->getPosition() - engine::Point(kMenuButtonShift, 0));
        if (ZyTutorialManager::sharedInstance()->isTutorialRunning())
            m_menuButton->setVisible(false);
    }
    updateMenuContent();
    return true;
}

ZyBattleMenuBar::~ZyBattleMenuBar() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kMonsterDiedNotification);
}

void ZyBattleMenuBar::setMenuButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                                            engine::Object* parameter) {
    if (!m_menuButton) return;
    m_menuButton->setTouchEventCallBack(target, selector);
    m_menuButton->setCallbackParamater(parameter);
}

void ZyBattleMenuBar::updateMenuContent() {
    ZyBattleReward* reward = ZyDataManager::sharedInstance()->getBattleReward();
    const int coins = reward ? reward->getCoins() : 0;
    const int pets =
        reward && reward->getCards() ? static_cast<int>(reward->getCards()->count()) : 0;
    if (m_coins) m_coins->setString(std::to_string(coins));
    if (m_pets) m_pets->setString(std::to_string(pets));
}

void ZyBattleMenuBar::monsterDied(engine::Object* /*unit*/) { updateMenuContent(); }
