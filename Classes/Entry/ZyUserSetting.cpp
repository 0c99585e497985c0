// The settings screen, its rows and the system settings pop-up.
#include "Entry/ZyUserSetting.h"

#include "Entry/ZyCartoonScene.h"
#include "Entry/ZyRegister.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyUserInfoData.h"
#include "Global/Data/ZyUserSettingData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "Global/Utils/StringUtil.h"
#include "Platform/RuneDashActivity.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"

namespace {
// Builds a settings screen as a table of titled rows, plus the pop-up with three switches that one
// of those rows opens. init() fills m_items before it creates the table, since the table asks the
// screen for its row count and cells out of that list. Each cell gets a title and a selector from
// its item, and pressing the cell's button runs that selector on the screen. The actions then open
// a dialog over the running layer, call a platform function or move to another layer. The switches
// write to the shared user-setting data as they change, so the pop-up's confirm button has nothing
// to save and just closes the dialog.
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kTitleColour(255, 214, 135);
const engine::Color3 kWhite(255, 255, 255);
const float kAlertFontSize = 30;
// Taken off the window height to get the table height. In a window 960 high the table is 960 - 450
// = 510 high; placed at y 150 it ends at 660, so the 450 covers the space below the list as well
// as above it.
const float kTableTopMargin = 450;
const engine::Point kTableOrigin(40, 150);
// A text id, not a tag: a row carries the badge when its title equals the string stored under this
// id.
const int kBadgeTitle = 563;
const float kBadgeScale = 0.6f;
const engine::Point kBadgeAt(440, 53);
const int kBadgeZOrder = 20;
const char* const kMusic = "normal.mp3";

// Copies the table's C string into a std::string, so the result stays valid after the entry is
// replaced or the table is cleared. An unknown id gives an empty string.
std::string text(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

// A frame of a loaded sheet, else the picture file of that name.
ZySprite* picture(const char* name) {
    if (engine::SpriteFrameCache::getInstance()->spriteFrameByName(name))
        return ZySprite::createWithSpriteFrameName(name);
    return ZySprite::create(name);
}

// A null engine string becomes an empty one, so callers can test for a missing value with empty()
// alone.
std::string textOf(engine::String* s) { return s ? s->getString() : std::string(); }

// initSwitchStatus() reads this shared object and the three change handlers write it; the pop-up
// keeps no copy of the flags.
ZyUserSettingData* switches() { return ZyDataManager::sharedInstance()->getUserSettingData(); }

// A sender that is null or no ControlSwitch counts as off, so a handler called with one stores
// false.
bool switchIsOn(engine::Object* sender) {
    auto* control = dynamic_cast<engine::ControlSwitch*>(sender);
    return control && control->isOn();
}

template <class T>
engine::ObjectSelector action(void (T::*member)(engine::Object*)) {
    // The selector holds no object, so it has to be paired with a target of class T wherever it is
    // handed over.
    return engine::selector<engine::ObjectSelector>(member);
}
}  // namespace

// The row cell.

ZyUserSettingListCell* ZyUserSettingListCell::create() {
    auto* cell = new ZyUserSettingListCell();
    return engine::finishCreate(cell, cell->init());
}

ZyUserSettingListCell::~ZyUserSettingListCell() = default;

// The button gets no callback here because the row is not known yet; setButtonTouchEvent()
// supplies it. The content size must be set in this step, as setData() centres the title by it.
bool ZyUserSettingListCell::init() {
    if (!engine::TableViewCell::init()) return false;
    m_button = ZyButton::create(picture("zymenubutton_normal.png"),
                                picture("zymenubutton_selected.png"), nullptr, nullptr);
    if (!m_button) return false;
    // The cell takes the size of its normal picture. Without one it falls back to 640 x 112, which
    // puts the button at (320, 56).
    const engine::Size size =
        m_button->getNormalImage()
            ? m_button->getNormalImage()->getContentSize()
            : engine::Size(ZyUserSetting::kCellWidth, ZyUserSetting::kCellHeight);
    setContentSize(size);
    m_button->setPosition(engine::Point(size.width / 2, size.height / 2));
    addChild(m_button);
    return true;
}

// A reused cell still carries the title of its former row, so the old label is removed by tag
// first; otherwise two texts would overlap. m_title is stored before the label is made because
// onEnter() compares it, even when no label could be created.
void ZyUserSettingListCell::setData(const std::string& title) {
    m_title = title;
    removeChildByTag(kTitleTag, true);
    ZyLabel* label = ZyLabel::create(title, kFont, 32);
    if (!label) return;
    label->setPosition(engine::Point(getContentSize().width / 2, getContentSize().height / 2));
    addChild(label, 1, kTitleTag);
}

// Target, selector and parameter are replaced together, so a reused cell runs its new row's action
// and not the former one. m_button can be used unchecked because init() fails without it.
void ZyUserSettingListCell::setButtonTouchEvent(engine::Object* target,
                                                engine::ObjectSelector selector,
                                                engine::Object* parameter) {
    m_button->setTouchEventCallBack(target, selector);
    m_button->setCallbackParamater(parameter);
}

// The badge is decided when the cell comes on stage, not in setData(), so the title has to be set
// before the cell is added to the table. The tag test keeps a second badge from being added.
void ZyUserSettingListCell::onEnter() {
    engine::TableViewCell::onEnter();
    if (m_title != text(kBadgeTitle) || getChildByTag(kBadgeTag)) return;
    if (engine::Node* badge = createNotification(" ", kBadgeTag, true)) {
        badge->setScale(kBadgeScale);
        badge->setPosition(kBadgeAt);
        addChild(badge, kBadgeZOrder, kBadgeTag);
    }
}

void ZyUserSettingListCell::onExit() {
    // Taking the badge off here lets the next onEnter() decide afresh, so a cell reused for
    // another row does not bring the badge along.
    removeChildByTag(kBadgeTag, true);
    engine::TableViewCell::onExit();
}

// The system settings pop-up.

ZyUserSettingMenu* ZyUserSettingMenu::create() {
    auto* menu = new ZyUserSettingMenu();
    return engine::finishCreate(menu, menu->init());
}

ZyUserSettingMenu::~ZyUserSettingMenu() = default;

bool ZyUserSettingMenu::init() {
    if (!ZyLayer::init()) return false;
    // Placed at the dialog's centre; everything is laid out from that origin.
    setContentSize(engine::Size());
    // The board is placed by its lower-left corner: -260 is half its width, and it reaches from y
    // -226 to 194, so its middle lies 16 below the origin. Z order -1 keeps it behind the labels
    // and switches.
    if (ZyBoard* board =
            ZyBoard::createWithBackground("choseborder1.png", engine::Size(520, 420))) {
        board->setPosition(engine::Point(-260, -226));
        addChild(board, -1);
    }
    if (ZyLabel* title = ZyLabel::create(text(114), kFont, 36)) {
        title->setColor(kTitleColour);
        title->setPosition(engine::Point(0, 110));
        addChild(title);
    }
    // The switch rows are 66 apart: y 40, -26 and -92. A fourth at -158 would run into the confirm
    // button at -166.
    m_music = addSwitchRow(
        115, 40, engine::selector<engine::ControlSelector>(&ZyUserSettingMenu::musicValueChanged));
    m_effect = addSwitchRow(
        116, -26,
        engine::selector<engine::ControlSelector>(&ZyUserSettingMenu::effectValueChanged));
    m_story = addSwitchRow(
        456, -92, engine::selector<engine::ControlSelector>(&ZyUserSettingMenu::storyValueChanged));
    m_confirm = ZyButton::create(picture("zysortbutton_normal-139x36.png"),
                                 picture("zysortbutton_selected-139x36.png"), this,
                                 action(&ZyUserSettingMenu::trueButtonClickCallback));
    if (m_confirm) {
        m_confirm->setButtonBMLabelString(text(117), engine::Point());
        m_confirm->setPosition(engine::Point(0, -166));
        addChild(m_confirm);
    }
    // Comes last because it sets the switches that the rows above create.
    initSwitchStatus();
    return true;
}

// Lays out one row: the label on the left, the switch on the right, both at height y. It returns
// null when the switch cannot be made, leaving the label and mask in place, which is why
// initSwitchStatus() tests each pointer.
engine::ControlSwitch* ZyUserSettingMenu::addSwitchRow(int title, float y,
                                                       engine::ControlSelector changed) {
    if (ZyLabel* label = ZyLabel::create(text(title), kFont, 32)) {
        label->setColor(kWhite);
        label->setPosition(engine::Point(-120, y));
        addChild(label);
    }
    // The mask picture is used twice: here as a plain sprite at z 0 behind the switch, and below
    // as part of the switch itself, which is added at z 1.
    if (ZySprite* mask = ZySprite::create("switch_mask.png")) {
        mask->setPosition(engine::Point(120, y));
        addChild(mask);
    }
    engine::ControlSwitch* control = engine::ControlSwitch::create(
        ZySprite::create("switch_mask.png"), ZySprite::create("switch_on.png"),
        ZySprite::create("switch_off.png"), ZySprite::create("switch_thumb.png"),
        ZyLabel::create("ON", kFont, 22), ZyLabel::create("OFF", kFont, 22));
    if (!control) return nullptr;
    control->setPosition(engine::Point(120, y));
    control->setDefaultTouchPriority(kSwitchPriority);
    control->addTargetWithActionForControlEvents(this, changed, engine::ControlEvent::ValueChanged);
    addChild(control, 1);
    return control;
}

void ZyUserSettingMenu::onEnter() { ZyLayer::onEnter(); }

void ZyUserSettingMenu::onExit() { ZyLayer::onExit(); }

// Goes from the stored flags to the switches; the change handlers go the other way. A switch that
// could not be created is skipped.
void ZyUserSettingMenu::initSwitchStatus() {
    ZyUserSettingData* settings = switches();
    if (m_music) m_music->setOn(settings->isBGMEnable());
    if (m_effect) m_effect->setOn(settings->isEffectEnable());
    if (m_story) m_story->setOn(settings->isStoryEnable());
}

// Besides storing the flag, this starts or stops the music at once, so the change is heard while
// the pop-up is still open. Switching on plays kMusic, whatever track ran before.
void ZyUserSettingMenu::musicValueChanged(engine::Object* sender, engine::ControlEvent) {
    ZySoundManager* sound = ZySoundManager::sharedInstance();
    if (switchIsOn(sender)) {
        switches()->setBGMEnable(true);
        sound->playBackgroundMusic(kMusic, true);
    } else {
        switches()->setBGMEnable(false);
        sound->stopBackgroundMusic();
    }
}

// Switching off also cuts the effects that are sounding now. Switching on starts nothing, since
// effects belong to later events.
void ZyUserSettingMenu::effectValueChanged(engine::Object* sender, engine::ControlEvent) {
    const bool on = switchIsOn(sender);
    switches()->setEffectEnable(on);
    if (!on) ZySoundManager::sharedInstance()->stopAllEffects();
}

void ZyUserSettingMenu::storyValueChanged(engine::Object* sender, engine::ControlEvent) {
    switches()->setStoryEnable(switchIsOn(sender));
}

// The pop-up holds no pointer to its dialog, so it climbs its parents to the nearest
// ZyBattleMenuLayer. The return follows the removal at once because the chain of nodes may no
// longer exist after it. Without such a parent nothing happens.
void ZyUserSettingMenu::trueButtonClickCallback(engine::Object*) {
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* dialog = dynamic_cast<ZyBattleMenuLayer*>(node)) {
            dialog->removeMenuLayer(this);
            return;
        }
    }
}

// The settings screen.

ZyUserSetting* ZyUserSetting::create() {
    auto* screen = new ZyUserSetting();
    return engine::finishCreate(screen, screen->init());
}

ZyUserSetting::~ZyUserSetting() = default;

bool ZyUserSetting::init() {
    if (!ZyLayer::init()) return false;
    buildItems();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_table = ZyTableView::create(this, engine::Size(kCellWidth, win.height - kTableTopMargin));
    if (!m_table) return false;
    m_table->setDirection(engine::ScrollViewDirection::Vertical);
    m_table->setVerticalFillOrder(engine::TableViewFillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(kTableOrigin);
    addChild(m_table);
    // Loading comes after the direction, fill order and delegate are set, so the first layout
    // already uses them.
    m_table->reloadData();
    return true;
}

// The rows are decided once: the register row only for an account without a password now.
void ZyUserSetting::buildItems() {
    // The order of this list is the order on screen, and the table's row index points straight
    // into it. Titles are copied now, so the display strings must be loaded before the screen is
    // created, or the rows stay blank.
    m_items = {
        {text(105), action(&ZyUserSetting::systemSettingButCallback)},
        {text(591), action(&ZyUserSetting::showQiHuSwitchingAccount)},
        {text(592), action(&ZyUserSetting::showQiHuQuit)},
        {text(594), action(&ZyUserSetting::showQiHuRealNameRegister)},
        {text(595), action(&ZyUserSetting::showQiHuAntiAddictionQuery)},
        {text(420), action(&ZyUserSetting::modifyNicknameButCallback)},
        {text(465), action(&ZyUserSetting::repeatCartoonCallback)},
    };
    ZyUserInfoData* identity = ZyDataManager::sharedInstance()->getUserInfoData();
    // Missing user data is treated like a missing password, so the register row appears then too.
    // The list has 9 rows with it and 8 without; customer service stays last either way.
    if (!identity || textOf(identity->getUserPwd()).empty())
        m_items.push_back({text(495), action(&ZyUserSetting::registerCallback)});
    m_items.push_back({text(503), action(&ZyUserSetting::connectionCustomService)});
}

// These values are set here and not in init(), so they are set again each time the screen comes
// back on stage.
void ZyUserSetting::onEnter() {
    ZyLayer::onEnter();
    SceneManager::sharedInstance()->setIsCurrentLayerWorldMap(false, kAllSenceSetting);
    setNavigationTitle(text(108));
    ZyDataManager::sharedInstance()->setClientNoticeData(text(816));
}

void ZyUserSetting::onExit() { ZyLayer::onExit(); }

void ZyUserSetting::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

// The table spaces rows by this fixed size, while a cell takes its own size from its button
// picture. Art of another height would leave gaps or overlaps between rows.
engine::Size ZyUserSetting::cellSizeForTable(engine::TableView*) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyUserSetting::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(m_items.size());
}

engine::TableViewCell* ZyUserSetting::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // The cast gives null both when the table has no spare cell and when the spare is of another
    // class; either way a new cell is made.
    auto* cell = dynamic_cast<ZyUserSettingListCell*>(table->dequeueCell());
    if (!cell) cell = ZyUserSettingListCell::create();
    if (!cell || idx >= m_items.size()) return cell;
    cell->setData(m_items[idx].title);
    // The cell is passed as the parameter, so an action receives the cell of the pressed row, not
    // the button.
    cell->setButtonTouchEvent(this, m_items[idx].action, cell);
    return cell;
}

// The rows' buttons run the actions; a touch on the cell itself does nothing.
void ZyUserSetting::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void ZyUserSetting::scrollViewDidScroll(engine::ScrollView*) {}

void ZyUserSetting::scrollViewDidZoom(engine::ScrollView*) {}

// Attaches to whichever layer is running at the moment of the call, which need not be this screen;
// registerCallback() depends on that. With no running layer the dialog is not shown.
void ZyUserSetting::showDialog(engine::Node* dialog) {
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->addChild(dialog, kDialogZOrder);
}

void ZyUserSetting::systemSettingButCallback(engine::Object*) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    ZyUserSettingMenu* menu = ZyUserSettingMenu::create();
    if (!dialog || !menu) return;
    // The pop-up has to be a child of the dialog, because its confirm button finds the dialog by
    // climbing its parents.
    dialog->addChild(menu);
    showDialog(dialog);
}

// Pressing the row just asks. The account is switched in SwitchConfirm(), which is handed to the
// dialog as its confirm action.
void ZyUserSetting::showQiHuSwitchingAccount(engine::Object*) {
    ZyBattleMenuLayer::showConfirm(text(593), 30, this, action(&ZyUserSetting::SwitchConfirm),
                                   nullptr, nullptr, nullptr, nullptr, false, 0, 1);
}

void ZyUserSetting::SwitchConfirm(engine::Object*) { do_360SdkSwitchAccount(); }

// Unlike the account switch, this goes to the platform function directly, without a question from
// this screen.
void ZyUserSetting::showQiHuQuit(engine::Object*) { quit_360QiHuSDK(); }

void ZyUserSetting::showQiHuRealNameRegister(engine::Object*) {
    ZyUserInfoData* identity = ZyDataManager::sharedInstance()->getUserInfoData();
    // Missing user data or a missing id is passed on as an empty string; the call is still made.
    do_QiHuRealNameRegister(identity ? textOf(identity->getExtensionId()) : std::string());
}

// The access token goes to the channel only: nothing here logs it.
void ZyUserSetting::showQiHuAntiAddictionQuery(engine::Object*) {
    // The id and token are read at the press, not when the rows are built, so a later change of
    // either is picked up.
    ZyUserInfoData* identity = ZyDataManager::sharedInstance()->getUserInfoData();
    do_QiHuAntiAddictionQuery(identity ? textOf(identity->getExtensionId()) : std::string(),
                              identity ? textOf(identity->getAccessToken()) : std::string());
}

// The box accepts far more than a valid name, 128 characters against 16 display units, so a name
// that is too wide is turned down on confirming and not cut while typing.
void ZyUserSetting::modifyNicknameButCallback(engine::Object*) {
    ZyBattleMenuLayer::showInputBox(text(420), 32, kNicknameBoxLength, this,
                                    action(&ZyUserSetting::modifyNicknameConfirmCallback));
}

void ZyUserSetting::modifyNicknameConfirmCallback(engine::Object* editBox) {
    auto* box = dynamic_cast<engine::EditBox*>(editBox);
    const std::string name = box ? box->getText() : std::string();
    // The limit is display width, not bytes or characters: a width of 16 passes and 17 brings the
    // alert. A null or foreign sender yields an empty name and ends in the same alert.
    if (name.empty() || StringUtil::getStringWidth(name.c_str()) > kMaxNicknameWidth) {
        ZyBattleMenuLayer::showAlert(text(421), kAlertFontSize);
        return;
    }
    // Nothing waits for the answer: the data manager keeps the new name and redraws the heads.
    ZyDataManager::sharedInstance()->requestModifyNickName(name);
}

// The cartoon takes the place of the current layer instead of lying over it. If it cannot be
// created, the settings screen stays.
void ZyUserSetting::repeatCartoonCallback(engine::Object*) {
    if (ZyCartoonScene* cartoon = ZyCartoonScene::create())
        SceneManager::sharedInstance()->replaceLayer(cartoon);
}

void ZyUserSetting::registerCallback(engine::Object*) {
    // Going home comes first because showDialog() attaches to the layer running when it is called;
    // the other way round the pop-up would sit on the layer being left.
    SceneManager::sharedInstance()->goHomeMap(nullptr);
    if (ZyRegister* popup = ZyRegister::create()) showDialog(popup);
}

void ZyUserSetting::connectionCustomService(engine::Object*) {
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, true, true);
    if (!dialog) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (ZyBoard* board =
            ZyBoard::createWithBackground("choseborder1.png", engine::Size(500, 300))) {
        board->setContentSize(engine::Size(500, 300));
        // Centres the board by its lower-left corner: in a 640 x 960 window that is (70, 330).
        board->setPosition(engine::Point((win.width - 500) / 2, (win.height - 300) / 2));
        struct Line {
            int id;
            float size, y;
            engine::Color3 colour;
        };
        // Positions are relative to the board: x 250 is half its width, with the heading at 254
        // and two smaller lines at 180 and 130. A label that cannot be made is left out and the
        // others still appear.
        for (const Line& line : {Line{503, 36, 254, kTitleColour}, Line{504, 30, 180, kWhite},
                                 Line{505, 30, 130, kWhite}}) {
            ZyLabel* label = ZyLabel::create(text(line.id), kFont, line.size);
            if (!label) continue;
            label->setColor(line.colour);
            label->setPosition(engine::Point(250, line.y));
            board->addChild(label);
        }
        dialog->addChild(board, -1, -1);
    }
    ZyLayer* spacer = ZyLayer::create();
    spacer->setContentSize(engine::Size(win.width, 296));
    dialog->addChild(spacer);
    // The dialog is the target of its own close button, so closing it needs no handler in this
    // screen.
    dialog->addOnlyErrorButtn(
        dialog, engine::selector<engine::ObjectSelector>(&ZyBattleMenuLayer::removeMenuLayer), 300);
    showDialog(dialog);
}
