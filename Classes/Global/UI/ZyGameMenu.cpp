// The game menu, the tips and the red badge.
#include "Global/UI/ZyGameMenu.h"

#include <algorithm>
#include <cstring>

#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ResourceManager.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyEffectManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZyScreenFactory.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZySingleton.h"
#include "Mail/ZyMailHelper.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Values.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace {
// Shows the player's figures in a bar at the top of the window, a row of buttons that open the
// main screens, a red count badge and a tips board for touches on the bar. initMenu creates the
// bar and then fills it through updateHeadInfo, which can be called again as a refresh. The
// buttons share one callback that checks the tutorial step and opens a screen; the treasure box
// first requests data and opens from the answer. While the menu is on stage a scheduled tick
// redraws the stamina countdown, and each entry refreshes the badge.
const char* const kFont = "JLinXin.ttf";
const char* const kNumberFont = "Magneto.ttf";
const engine::Color3 kGold(255, 248, 129);

// The last second a countdown was drawn for, shared by every menu (one redraw a second).
struct CountdownSecond : ZySingleton<CountdownSecond> {
    // Starts at 0, so the first tick, with a wall clock far above it, draws at once.
    int64_t last = 0;
};

engine::Size win() { return engine::Director::getInstance()->getWinSize(); }

// Callers test the result for null before they read figures from it.
ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }

// within x 100 / of, 0 for a zero maximum (the top level, or a record not filled yet).
float percentOf(int within, int of) {
    // The cast precedes the multiplication, so large experience values cannot overflow int: 45 of
    // 60 gives 75.
    return of > 0 ? static_cast<float>(within) * 100.0f / static_cast<float>(of) : 0.0f;
}

// Makes a bar that fills from left to right: the midpoint at x 0 pins the left end, and the change
// rate (1, 0) lets only the width follow the percentage. The result is null when the sprite or the
// timer cannot be made, so test it before adding it.
engine::ProgressTimer* bar(const char* frame, float x, float y) {
    ZySprite* sprite = ZySprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    engine::ProgressTimer* timer = engine::ProgressTimer::create(sprite);
    if (!timer) return nullptr;
    timer->setType(engine::ProgressTimerType::Bar);
    timer->setMidpoint(engine::Point(0, 0.5f));
    timer->setBarChangeRate(engine::Point(1, 0));
    timer->setAnchorPoint(engine::Point(0, 0.5f));
    timer->setPosition(engine::Point(x, y));
    return timer;
}

// Anchored at the middle of its left edge, so longer figures grow to the right from x.
ZyLabel* leftLabel(const char* font, float size, float x, float y) {
    ZyLabel* label = ZyLabel::create("", font, size, engine::Size(), engine::TextAlignment::Left);
    label->setAnchorPoint(engine::Point(0, 0.5f));
    label->setPosition(engine::Point(x, y));
    return label;
}

struct ButtonRow {
    const char* normal;
    const char* pressed;
    int slot;  // position along the strip
    float y;
};
// Indexed by GameMenuButtonType, so the rows must keep the enum's order, while slot decides the
// place on the strip. The store is type 3 but stands in slot 4, and the treasure box is type 4 in
// slot 3.
const ButtonRow kButtonRows[kGameMenuButtonCount] = {
    {"home_button_normal.png", "home_button_selected.png", 0, 7},
    {"team_button_normal.png", "team_button_selected.png", 1, 5},
    {"package_button_normal.png", "package_button_selected.png", 2, 8},
    {"store_button_normal.png", "store_button_selected.png", 4, 6},
    {"treasure_box_normal.png", "treasure_box_selected.png", 3, 5},
    {"friend_button_normal.png", "friend_button_selected.png", 5, 5},
};

bool in(int s, int from, int to) { return s >= from && s <= to; }

// Whether the tutorial step lets the button through.
bool allowed(int type, int s) {
    if (s > kZyTutorialStepLast) return true;
    switch (type) {
    // With the tutorial still running, step 901 lets both home and the treasure box through, 903
    // to 905 let neither through, and 1000 passes home but not the treasure box, whose range ends
    // at 999.
    case kGameMenuHome: return in(s, 901, 902) || in(s, 906, 1000);
    case kGameMenuTeam: return in(s, 701, 702) || in(s, 711, 799);
    case kGameMenuPackage: return in(s, 401, 402) || in(s, 411, 499) || in(s, 601, 602);
    case kGameMenuTreasureBox: return in(s, 901, 902) || in(s, 906, 999);
    // The store and friend buttons stay closed until the tutorial is over.
    default: return false;
    }
}
}  // namespace

// The red badge

engine::Node* createNotification(const char* text, int tag, bool blink) {
    if (!text) return nullptr;
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage("com_redcircle.png");
    if (!texture) return nullptr;
    const engine::Size image = texture->getContentSize();
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(
        "com_redcircle.png", engine::Rect(engine::Point(), image), engine::Rect(33, 33, 21, 1));
    if (!background) return nullptr;
    // strlen counts bytes, which equals the number of characters for the digits that
    // updateNotifications passes.
    const float length = static_cast<float>(std::strlen(text));
    // One character takes the image width less 18 and each further one adds 17. An image 90 wide
    // gives 72 for one digit, 89 for two and 106 for three.
    background->setPreferredSize(
        engine::Size((image.width - 18) + 17 * (length - 1), image.height));
    const engine::Size size = background->getContentSize();
    ZyLabel* label = ZyLabel::create(text, kFont, 34);
    label->setPosition(engine::Point(size.width / 2 - 6, size.height / 2 + 7));
    background->addChild(label, 0, tag);
    if (blink) {
        // Both nodes start the same fade together, so the text and the circle dim in step.
        createRepeatFadeAction(background);
        createRepeatFadeAction(label);
    }
    return background;
}

void createRepeatFadeAction(engine::Node* node) {
    if (!node) return;
    // Without this, a second call would leave two endless fades competing for the node's opacity.
    node->stopAllActions();
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(0.8f, 20), engine::FadeTo::create(0.6f, 255)})));
}

// ZyTipsLayer

ZyTipsLayer* ZyTipsLayer::create() {
    auto* tips = new ZyTipsLayer();
    return engine::finishCreate(tips, tips->init());
}

bool ZyTipsLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    m_board = ZyBoard::createWithBackground("tips.png", engine::Size(350, 100));
    // If the board cannot be made the labels stay null too, and the touch methods test for that.
    if (m_board) {
        m_board->setVisible(false);
        addChild(m_board, 99, kBoardTag);
        const engine::Point at[3] = {{185, 78}, {185, 53}, {197, 28}};
        for (int i = 0; i < 3; ++i) {
            m_labels[i] = leftLabel(kFont, 20, at[i].x, at[i].y);
            m_labels[i]->setString("0");
            m_board->addChild(m_labels[i]);
        }
    }
    return true;
}

void ZyTipsLayer::registerWithTouchDispatcher() {
    // The last argument asks for swallowing, so a touch that touchBegan claims does not go on to
    // less urgent delegates.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTipsPriority,
                                                                               true);
}

// The sensitive area is the top 100 points of the window without the 50 at its right end.
// touchMoved comes through here as well, so the board follows the finger, hides when it leaves the
// area and returns with it.
bool ZyTipsLayer::place(const engine::Point& p) {
    const engine::Size w = win();
    const bool inside = p.y > w.height - 100 && p.y < w.height && p.x > 0 && p.x < w.width - 50 &&
                        p.x != w.width / 2;
    if (!m_board) return inside;
    if (!inside) {
        m_board->setVisible(false);
        return false;
    }
    float x;
    // The board goes to the side of the finger with more room, 50 points away; on the left its 350
    // width makes that 400. In a window 960 wide, a touch at 200 gives x 250 and one at 700 gives
    // x 300. The limits 0 and w.width - 350 keep it inside the window.
    if (p.x < w.width / 2)
        x = p.x > w.width - 400 ? w.width - 350 : p.x + 50;
    else
        x = p.x < 400 ? 0 : p.x - 400;
    m_board->setPosition(engine::Point(x, w.height - 100));
    m_board->setVisible(true);
    return true;
}

bool ZyTipsLayer::touchBegan(engine::Touch* touch) {
    // The figures are written when the touch starts and not on moves, so they stay fixed while the
    // finger slides.
    if (ZyPlayerData* p = player()) {
        // init creates the three labels together, so testing the first covers them all.
        if (m_labels[0]) {
            m_labels[0]->setString(ZySafeFormat("%d", p->getRoleLevel()));
            m_labels[1]->setString(ZySafeFormat("%d", p->getRoleTotoleExp()));
            m_labels[2]->setString(ZySafeFormat("%d", p->getRoleExpToNextLevel()));
        }
    }
    return place(touch->getLocation());
}

void ZyTipsLayer::touchMoved(engine::Touch* touch) { place(touch->getLocation()); }

void ZyTipsLayer::touchEnded(engine::Touch* /*touch*/) {
    if (m_board) m_board->setVisible(false);
}

// A cancelled touch gets no touchEnded, so without this the board would stay on screen.
void ZyTipsLayer::touchCancelled(engine::Touch* touch) { touchEnded(touch); }

// ZyGameMenu

ZyGameMenu* ZyGameMenu::create() {
    auto* menu = new ZyGameMenu();
    return engine::finishCreate(menu, menu->initMenu(true));
}

ZyGameMenu* ZyGameMenu::createWithoutBottom() {
    auto* menu = new ZyGameMenu();
    return engine::finishCreate(menu, menu->initMenu(false));
}

bool ZyGameMenu::initMenu(bool bottomStrip) {
    if (!ZyLayer::init()) return false;
    // Has to come before updateHeadInfo, which writes to the stamina and experience texts without
    // a null test.
    buildHeadBar();
    updateHeadInfo();
    if (bottomStrip) {
        // A missing strip image costs only the backdrop; the buttons are added either way, at a
        // higher order so that they draw above it.
        if (ZySprite* strip = ZySprite::createWithSpriteFrameName("main_interface_down.png")) {
            strip->setAnchorPoint(engine::Point(0.5f, 0));
            strip->setPosition(engine::Point(win().width / 2 - 1, 0));
            addChild(strip, 2);
        }
        for (int type = 0; type < kGameMenuButtonCount; ++type) addButton(type);
    } else {
        addChild(ZyBottomBorder::create(), 3);
    }
    addChild(ZyTipsLayer::create(), 99);
    return true;
}

void ZyGameMenu::buildHeadBar() {
    const float h = win().height;
    // The picture and labels are fetched from the loaded layout by tag, so the tags here must
    // match the layout file. If it does not load, these pointers and the countdown stay null and
    // updateHeadInfo skips them.
    m_head = ZyEffectManager::GET_CCBI_Node("pve_mainLand_head.ccbi");
    if (m_head) {
        m_head->setPosition(engine::Point(0, h - 182));
        addChild(m_head, 2);
        m_headPicture = dynamic_cast<ZySprite*>(m_head->getChildByTag(22));
        if (m_headPicture) {
            const engine::Point at = m_headPicture->getPosition();
            // The qualified call goes straight to the engine's method and bypasses any override in
            // ZySprite.
            m_headPicture->engine::Sprite::setPosition(engine::Point(at.x, at.y - 2));
            m_head->reorderChild(m_headPicture, -1);
        }
        for (int i = 0; i < 4; ++i)
            m_headLabels[i] = dynamic_cast<ZyLabel*>(m_head->getChildByTag(10 + i));
        if (m_headLabels[1]) m_head->reorderChild(m_headLabels[1], 99);
        if (m_headLabels[2]) m_headLabels[2]->setColor(kGold);
        if (m_headLabels[3]) {
            m_headLabels[3]->setColor(kGold);
            const engine::Point at = m_headLabels[3]->getPosition();
            // The countdown is placed relative to the magic stone label, so it exists only when
            // that label was found.
            m_countdown = ZyLabel::create("", kNumberFont, 20);
            m_countdown->setPosition(engine::Point(at.x - 280, at.y - 5));
            m_head->addChild(m_countdown, 3);
        }
    }
    // The bars and their texts are children of the menu and not of m_head, so they do not depend
    // on the layout having loaded.
    if ((m_expBar = bar("experience_bar_color.png", 99, h - 157))) addChild(m_expBar, 3);
    if ((m_staminaBar = bar("power_button_ball.png", 99, h - 132))) addChild(m_staminaBar, 3);
    m_staminaText = leftLabel(kNumberFont, 18, 528, h - 135);
    addChild(m_staminaText, 3);
    m_expText = leftLabel(kNumberFont, 18, 528, h - 155);
    addChild(m_expText, 3);
}

ZyButton* ZyGameMenu::getButton(int type) const {
    // Also null for a valid type whose button was not added, as in a menu from
    // createWithoutBottom.
    return type >= 0 && type < kGameMenuButtonCount ? m_buttons[type] : nullptr;
}

ZyLabel* ZyGameMenu::getHeadLabel(int tag) const {
    return tag >= 10 && tag <= 13 ? m_headLabels[tag - 10] : nullptr;
}

void ZyGameMenu::addButton(int type) {
    if (type < 0 || type >= kGameMenuButtonCount) return;
    const int w = static_cast<int>(win().width);
    // Six equal columns in whole points, with the remainder of the division put at the left. A
    // window 1136 wide gives c = 189 and x0 = 1136 - 1134 + 94 = 96, so the store in slot 4 is
    // centred at 96 + 756 = 852.
    const int c = w / 6;
    const int x0 = w - 6 * c + c / 2;
    const ButtonRow& row = kButtonRows[type];
    ZyButton* button = ZyButton::create(
        ZySprite::createWithSpriteFrameName(row.normal),
        ZySprite::createWithSpriteFrameName(row.pressed), this,
        engine::selector<engine::ObjectSelector>(&ZyGameMenu::gameMenuButtonCallBack),
        kButtonPriorityOffset);
    // Points into the menu's own array, which lives as long as the menu, and the callback reads
    // the type back through it. The address of the parameter would dangle once this method
    // returns.
    button->setUserData(&m_types[type]);
    button->setAnchorPoint(engine::Point(0.5f, 0));
    button->setPosition(engine::Point(static_cast<float>(x0 + row.slot * c), row.y),
                        kZyAlignmentBottomLeft);
    addChild(button, 3);
    m_buttons[type] = button;
}

void ZyGameMenu::gameMenuButtonCallBack(engine::Object* sender) {
    auto* button = dynamic_cast<ZyButton*>(sender);
    if (!button || !button->getUserData()) return;
    const int type = *static_cast<int*>(button->getUserData());
    ZyTutorialManager* tutorial = ZyTutorialManager::sharedInstance();
    // Read once, before the treasure box case can complete the step, so the tests below all see
    // the step at the time of the press.
    const int s = tutorial->getCurrentStep();
    if (!allowed(type, s)) return;
    SceneManager* scenes = SceneManager::sharedInstance();
    ZyScreenFactory* screens = ZyScreenFactory::current();
    switch (type) {
    case kGameMenuHome: {
        ZyLayer* home = screens->createScreen(kZyScreenHomeMap);
        if (!home) return;
        // A home screen that holds a menu gets its figures refreshed before it is swapped in.
        auto* held = dynamic_cast<ZyFanOutScreen*>(home);
        if (ZyGameMenu* menu = held ? held->fanOutGameMenu() : nullptr) menu->updateHeadInfo();
        scenes->replaceLayer(home);
        break;
    }
    case kGameMenuTeam:
        scenes->addNavigationLayer(screens->createScreen(kZyScreenPetTeam), true, 2);
        break;
    case kGameMenuPackage:
        scenes->addNavigationLayer(screens->createScreen(kZyScreenPetList), true, 2);
        break;
    case kGameMenuStore:
        scenes->addNavigationLayer(screens->createScreen(kZyScreenCommonStore), true, 2);
        break;
    case kGameMenuFriend:
        scenes->addNavigationLayer(screens->createScreen(kZyScreenSocial), true, 2);
        break;
    case kGameMenuTreasureBox: {
        // Home is open at these two steps as well, but here only the treasure box press completes
        // the step.
        if (s == 901 || s == 902) tutorial->completeCurrentStep();
        showNetWorkLoading();
        ZyDataManager* data = ZyDataManager::sharedInstance();
        // Registered before the request goes out, so the answer has a receiver however soon it
        // comes.
        data->setHttpRequetEventCallBack(
            this, engine::selector<engine::ObjectSelector>(&ZyGameMenu::showTreasureBoxWnd),
            ZyDataManager::kEventBoxData);
        data->requestTreasureRelatedData();
        break;
    }
    default: break;
    }
}

void ZyGameMenu::showTreasureBoxWnd(engine::Object* answer) {
    // Done before the answer is examined, so a null, zero or non-Integer answer also clears the
    // loading display put up by the button press.
    hideNetWorkLoading();
    auto* value = dynamic_cast<engine::Integer*>(answer);
    if (value && value->getValue() != 0)
        SceneManager::sharedInstance()->addNavigationLayer(
            ZyScreenFactory::current()->createScreen(kZyScreenTreasureBox), true, 2);
}

void ZyGameMenu::updateHeadInfo() {
    ZyPlayerData* p = player();
    if (!p) return;
    if (m_headLabels[0] && p->getNickName())
        m_headLabels[0]->setString(p->getNickName()->getString());
    if (m_headLabels[1]) m_headLabels[1]->setString(ZySafeFormat("%d", p->getRoleLevel()));
    if (m_headLabels[2]) m_headLabels[2]->setString(ZySafeFormat("%d", p->getRoleGil()));
    if (m_headLabels[3]) m_headLabels[3]->setString(ZySafeFormat("%d", p->getRoleMStone()));
    // Progress inside the current level: 45 of 60 shows as 45/60 with the bar at 75.
    const int within = p->getRoleCurrentLevelExp(), of = p->getRoleCurrentLevelMaxExp();
    m_expText->setString(ZySafeFormat("%d/%d", within, of));
    if (m_expBar) m_expBar->setPercentage(percentOf(within, of));
    m_staminaText->setString(ZySafeFormat("%d/%d", p->getRolePower(), p->getRolePowerMax()));
    if (m_staminaBar)
        m_staminaBar->setPercentage(percentOf(p->getRolePower(), p->getRolePowerMax()));
    // Called directly so that the countdown need not wait for a tick; the limit of one redraw a
    // second still applies.
    updatePowerRecoverTime(0);

    // Looked up by tag, so the first call creates the portrait and later ones reuse it instead of
    // stacking another on top.
    auto* head = dynamic_cast<engine::Sprite*>(getChildByTag(kLeaderHeadTag));
    if (!head) {
        head = engine::Sprite::create();
        head->setPosition(ZyGetScreenPoint(50, -92, kZyAlignmentTopLeft));
        head->setScaleX(0.86f);
        head->setScaleY(0.84f);
        addChild(head, 11, kLeaderHeadTag);
    }
    ZyAtkTeam* team = p->getCurrentTeam();
    // The pet at index 0 supplies the portrait. Without a team or that pet, the portrait keeps its
    // former picture.
    ZyPetData* leader = team ? team->getPetDataAtIndex(0) : nullptr;
    if (leader) {
        engine::String* file =
            ResourceManager::sharedInstance()->getPetHeadFile(leader->getPetLooks());
        if (engine::Texture* texture =
                engine::TextureCache::getInstance()->addImage(file->getString())) {
            head->setTexture(texture);
            // Set along with the texture, because the sprite starts without a picture and the next
            // image may have another size.
            head->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
        }
    }
    if (!getChildByTag(kHeadMaskTag)) {
        if (ZySprite* mask = ZySprite::create("header_mask.png")) {
            mask->setPosition(ZyGetScreenPoint(50, -91, kZyAlignmentTopLeft));
            addChild(mask, 12, kHeadMaskTag);
        }
    }
}

void ZyGameMenu::updatePowerRecoverTime(float /*dt*/) {
    if (!m_countdown) return;
    ZyPlayerData* p = player();
    if (!p) return;
    if (p->getRolePower() < p->getRolePowerMax()) {
        m_countdown->setVisible(true);
        const int64_t t = engine::Clock::getInstance()->wallSeconds();
        // A reference, so the assignment below updates the value shared by the menus.
        int64_t& last = CountdownSecond::sharedInstance()->last;
        if (t > last) {
            last = t;
            // A regeneration that lags shows 00:00 rather than a negative time.
            const int64_t s = std::max<int64_t>(0, p->getPowerTime() + 600 - t);
            // With a power time of 1000 and t = 1475, s is 1000 + 600 - 1475 = 125 and the text
            // reads 02:05.
            m_countdown->setString(
                ZySafeFormat("%02d:%02d", static_cast<int>(s / 60), static_cast<int>(s % 60)));
        }
    } else if (m_countdown->isVisible()) {
        // At full stamina the text is emptied, and the label itself stays visible.
        m_countdown->setString("");
    }
}

void ZyGameMenu::updateNotifications(int type) {
    if (type != kGameMenuNotifyFriendAndMail && type != kGameMenuNotifyAll) return;
    ZyButton* button = m_buttons[kGameMenuFriend];
    if (!button) return;
    // One badge serves both sources: 2 friend applications and 3 new mails show as 5.
    const int n = ZyDataManager::sharedInstance()->getFriendApplyCount() +
                  ZyMailHelper::sharedInstance()->initNewMailCounts();
    engine::Node* badge = button->getChildByTag(kBadgeTag);
    if (n <= 0) {
        if (badge) button->removeChildByTag(kBadgeTag, true);
        return;
    }
    const std::string text = ZySafeFormat("%d", n);
    // The same tag is used on two levels, for the badge within the button and for the label within
    // the badge.
    auto* label = badge ? dynamic_cast<ZyLabel*>(badge->getChildByTag(kBadgeTag)) : nullptr;
    // The circle's width was fixed from the text length when the badge was made. Going from 12 to
    // 13 therefore just changes the text, while 9 to 10 removes the badge and builds a wider one.
    if (label && label->getString().size() == text.size()) {
        label->setString(text);
        createRepeatFadeAction(badge);
        createRepeatFadeAction(label);
        return;
    }
    if (badge) button->removeChildByTag(kBadgeTag, true);
    engine::Node* fresh = createNotification(text.c_str(), kBadgeTag, true);
    if (!fresh) return;
    fresh->setAnchorPoint(engine::Point(1, 0.5f));
    fresh->setScale(0.7f);
    const engine::Size image =
        button->getNormalImage() ? button->getNormalImage()->getContentSize() : engine::Size();
    // The anchor puts the badge's right edge at this point, so wider counts grow to the left. A
    // button image of 120 by 100 gives (40, 42).
    fresh->setPosition(engine::Point(image.width / 2 - 20, 92 - image.height / 2));
    button->addChild(fresh, 10, kBadgeTag);
}

void ZyGameMenu::onEnter() {
    ZyLayer::onEnter();
    schedule(engine::selector<engine::TickSelector>(&ZyGameMenu::updatePowerRecoverTime));
    // Runs on every entry, so counts that changed while the menu was off stage are picked up.
    updateNotifications(kGameMenuNotifyAll);
}

void ZyGameMenu::onExit() {
    // Undoes the schedule call in onEnter, so no tick runs while the menu is off stage.
    unschedule(engine::selector<engine::TickSelector>(&ZyGameMenu::updatePowerRecoverTime));
    ZyLayer::onExit();
}
