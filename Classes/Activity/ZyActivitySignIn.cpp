// The monthly sign-in board.
#include "Activity/ZyActivitySignIn.h"

#include <cstdint>

#include "Entry/ZyHomeMap.h"
#include "Global/Data/CGameData.h"
#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBattleMenuLayer.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyHeadCellFactory.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyScrollView.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyNumbers.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const engine::Color3 kTitleColour(255, 214, 135);
const engine::Color3 kAmountColour(0, 255, 64);
const engine::Color3 kTextColour(53, 255, 255);
const float kCellStepX = 108;
const float kCellStepY = 110;
// Marks are pictures larger than the cell, so they start 16 left of and 4 below the cell's corner;
// the highlight uses the same shift when it moves.
const float kMarkDx = -16;
const float kMarkDy = -4;
// Drawing order inside the grid: the grid picture, the cell, its amount, then the signed mark on
// top. The current day's highlight shares the grid picture's level and is added after it, so it
// lies over the grid but under its cell.
const int kGridPictureZ = 5;
const int kCellZ = 6;
const int kAmountZ = 7;
const int kSignedMarkZ = 8;
const int kExplanationZ = 20;
// Cells are far more urgent than anything else on the screen, the scroll view included.
const int kCellPriorityBase = 70;
// Thirty days or fewer fit the shorter grid.
const int kShortGridDays = 30;

std::string disStr(int id) { return CGameData::sharedInstance()->GetDisStr(id); }

engine::ObjectSelector objectSelector(void (ZyActivitySignIn::*f)(engine::Object*)) {
    return engine::selector<engine::ObjectSelector>(f);
}

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

ZyLabel* label(const std::string& text, float size, const engine::Color3& colour) {
    ZyLabel* l = ZyLabel::create(text, kFont, size);
    if (l) l->setColor(colour);
    return l;
}

// The touch area of a button grows by `margin` in width and height around its picture.
void enlargeTouchArea(ZyButton* button, float margin) {
    engine::Sprite* normal = button->getNormalImage();
    if (!normal) return;
    const engine::Size picture = normal->getContentSize();
    // The margin is split between both sides: a 60 by 60 picture with a margin of 80 gives an area
    // of 140 by 140.
    const engine::Size area(picture.width + margin, picture.height + margin);
    button->setContentSize(area);
    button->setAnchorPoint(engine::Point(0.5f, 0.5f));
    button->setTouchWholeArea(true);
    // The pictures are placed relative to the button's content size, so after it grows they must
    // move to the new middle, (70, 70) in that example.
    for (engine::Sprite* s : {normal, button->getPressedImage()})
        if (s) s->setPosition(engine::Point(area.width / 2, area.height / 2));
}

// The head icon of a card at scale 0.9; null for no card.
ZySprite* headOf(ZyCardData* card) {
    if (!card) return nullptr;
    ZySprite* head = ZyHeadCellFactory::createSprite(card->getPetLooks(), card->getPetProperty(),
                                                     card->getPetSubProperty(), 0);
    if (head) head->setScale(0.9f);
    return head;
}

// The explanation's icon, amount and text of a day that is not a pet card, by its kind.
struct KindLook {
    int type;
    const char* icon;
    // Both shifts are counted from the middle of the explanation's board, the icon to the left and
    // the amount to the right.
    float iconDx;
    float amountDx;
    int text;
};
// Pet cards have no row here, as their explanation shows heads instead. A kind found in neither
// place leaves the explanation with its title alone.
const KindLook kKindLooks[] = {
    {kZySignInRewardHelpPoint, "zyfriend2.png", -50, 35, 574},
    {kZySignInRewardMStone, "zystorestone2.png", -40, 20, 575},
    {kZySignInRewardCoins, "zystorecoin.png", -50, 45, 576},
};

int amountOf(const ZyActivitySignInData* day) {
    switch (day->getSignInRewardType()) {
    case kZySignInRewardHelpPoint: return day->getSignInRewardHelpPointNum();
    case kZySignInRewardMStone: return day->getSignInRewardMStoneNum();
    case kZySignInRewardCoins: return day->getSignInRewardCoinNum();
    default: return 0;
    }
}

// The heads of every card on the board, four to a row: centred with up to four cards, else rows
// from x = 100.
void addHeads(engine::Node* board, engine::Array* cards, const engine::Size& size) {
    const unsigned n = cards ? cards->count() : 0;
    for (unsigned i = 0; i < n; ++i) {
        ZySprite* head = headOf(dynamic_cast<ZyCardData*>(cards->objectAtIndex(i)));
        if (!head) continue;
        // The bounding box includes the scale of 0.9, which the content size would not.
        const engine::Size h = head->boundingBox().size;
        const float step = static_cast<float>(static_cast<int>(h.width + 15));
        const float row = static_cast<float>(i / 4 + 1);
        const float column = static_cast<float>(i % 4);
        engine::Point at;
        // Three heads 90 wide have a step of 105 and stand at -105, 0 and 105 from the middle.
        // With more than four, the sixth head (i = 5) is the second of row two, at x = 205. A card
        // without a head still uses up its place, since the place comes from i.
        if (n <= 4)
            at = engine::Point(size.width / 2 + step * (column - (static_cast<float>(n) - 1) / 2),
                               size.height - 50 - row * h.height);
        else
            at = engine::Point(100 + step * column, size.height - 40 - row * h.height);
        head->setPosition(at);
        board->addChild(head);
    }
}
}  // namespace

ZyActivitySignIn* ZyActivitySignIn::create(ZyActivitySignInDataList* calendar) {
    auto* board = new ZyActivitySignIn();
    return engine::finishCreate(board, board->initWithCalendar(calendar));
}

ZyActivitySignIn::~ZyActivitySignIn() = default;

// Gives the upper left corner of a cell, which is why cells, amounts and marks are all anchored at
// (0, 1). Positions count from 1, and 0 is treated as 1. Position 1 is at (19, gridHeight - 106),
// and position kColumns + 1 starts the second row at (19, gridHeight - 216).
engine::Point ZyActivitySignIn::cellCorner(unsigned position, float gridHeight) {
    const unsigned index = position > 0 ? position - 1 : 0;
    return engine::Point(19 + kCellStepX * static_cast<float>(index % kColumns),
                         gridHeight - 106 - kCellStepY * static_cast<float>(index / kColumns));
}

// Coins from 10000 up are shortened and the rest is cut off, not rounded: 9999 gives "x9999",
// 10000 gives "x1w" and 19999 still gives "x1w". Other kinds keep the full number, and the
// explanation shows it in full for coins too.
std::string ZyActivitySignIn::amountText(const ZyActivitySignInData* day) {
    const int amount = amountOf(day);
    // The ten thousands as a whole number given as a double, which "%.0f" wants.
    if (day->getSignInRewardType() == kZySignInRewardCoins && amount >= 10000)
        return ZySafeFormat("x%.0fw", static_cast<double>(amount / 10000));
    return ZySafeFormat("x%d", amount);
}

// Lays everything out around the layer's origin, with the background centred on it, so coordinates
// run negative to the left and downwards. The order matters: the signed count, m_gridHeight, the
// scroll view and m_clipRect must be set before the cells are added, because addCell and addMark
// read them.
bool ZyActivitySignIn::initWithCalendar(ZyActivitySignInDataList* calendar) {
    if (!calendar || !ZyLayer::init()) return false;
    setTouchEnabled(true);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kBoardPriority);
    const int signedCount = calendar->getTotalSignInDay();
    // A negative count is taken as 0, since addCell turns it into an unsigned number.
    m_signedDays = signedCount < 0 ? 0 : signedCount;
    engine::Array* days = calendar->getSignIndataList();
    const unsigned dayCount = days ? days->count() : 0;

    ZySprite* background = ZySprite::createWithSpriteFrameName("SignInBg.png");
    const engine::Size b = background ? background->getContentSize() : engine::Size(560, 700);
    if (background) addChild(background);
    // The buttons are placed from this reduced height. With the fallback size of 560 by 700 it is
    // 536, which puts the close button at (210, 268) and the rules button at (-160, 228).
    const float bh = b.height - 164;

    ZyButton* close =
        ZyButton::create(ZySprite::createWithSpriteFrameName("SignIncloseButton.png"),
                         ZySprite::createWithSpriteFrameName("SignIncloseButtoned.png"), this,
                         objectSelector(&ZyActivitySignIn::removeZyActivitySignIn));
    enlargeTouchArea(close, 80);
    close->setPosition(engine::Point(b.width / 2 - 70, bh / 2));
    addChild(close, 1);

    const engine::Point explainAt(-b.width / 2 + 120, bh / 2 - 40);
    ZyButton* explain =
        ZyButton::create(ZySprite::createWithSpriteFrameName("SignInRewardExplain.png"),
                         ZySprite::createWithSpriteFrameName("SignInRewardExplained.png"), this,
                         objectSelector(&ZyActivitySignIn::showRulesCallback));
    explain->setPosition(explainAt);
    addChild(explain, 1);

    if (ZyLabel* count = label(ZyFormatDisStr(559, m_signedDays), 22, kTitleColour)) {
        count->setPosition(engine::Point(0, explainAt.y - 44));
        // The tag lets SignInRewardcallback find this label again and raise the number.
        addChild(count, 1, kCountLabelTag);
    }

    ZySprite* grid = ZySprite::createWithSpriteFrameName(
        static_cast<int>(dayCount) <= kShortGridDays ? "SignInCell02.png" : "SignInCell01.png");
    const engine::Size g = grid ? grid->getContentSize() : engine::Size(540, kViewHeight);
    // Kept because marks are also added after the board is built, and their corners are counted
    // down from the grid's top.
    m_gridHeight = g.height;
    m_scrollView = ZyScrollView::create();
    if (!m_scrollView) return false;
    engine::Layer* content = engine::Layer::create();
    m_scrollView->setContainer(content);
    m_scrollView->setViewSize(engine::Size(g.width, kViewHeight));
    m_scrollView->setContentSize(g);
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    if (grid) {
        grid->setAnchorPoint(engine::Point());
        grid->setPosition(engine::Point());
        content->addChild(grid, kGridPictureZ);
    }
    // Aligns the top of the grid with the top of the view, so the board opens on the first days. A
    // grid taller than the view gives a negative offset.
    m_scrollView->setContentOffset(engine::Point(0, kViewHeight - g.height));
    m_scrollView->setPosition(engine::Point(-g.width / 2, -215));
    addChild(m_scrollView);
    const engine::Size win = winSize();
    // This is the scroll view's area moved by half the window (-175 - 40 is the same -215), so it
    // matches the visible grid while the board's origin stands at the window's centre.
    m_clipRect =
        engine::Rect(win.width / 2 - g.width / 2, win.height / 2 - 175 - 40, g.width, kViewHeight);

    // Worked out once from the screen's top priority as it is now, and shared by the cells. A top
    // priority of 50 gives 20.
    const int offset = kCellPriorityBase - SceneManager::sharedInstance()->getCurLayerTopPriority();
    // Both lists get a slot for each day up front, so position - 1 stays the right index even when
    // a day is skipped or gets no cell.
    m_cells.assign(dayCount, nullptr);
    m_days.assign(dayCount, nullptr);
    for (unsigned i = 0; i < dayCount; ++i) {
        auto* day = dynamic_cast<ZyActivitySignInData*>(days->objectAtIndex(i));
        if (!day) continue;
        m_days[i] = day;
        // Must happen before the calendar's array is emptied below: m_records then keeps the day
        // alive for the cell that hands it back as its callback parameter.
        m_records->addObject(day);
        addCell(day, i + 1, g.height, offset);
    }
    // The board keeps the days through its cells; the calendar is not used again.
    days->removeAllObjects();
    return true;
}

// Picks the picture and amount by kind, places the cell, then gives it its role by comparing its
// position with the signed count. Position counts from 1.
void ZyActivitySignIn::addCell(ZyActivitySignInData* day, unsigned position, float gridHeight,
                               int offset) {
    engine::Node* content = getGrid();
    const engine::Point corner = cellCorner(position, gridHeight);
    ZySprite* picture = nullptr;
    std::string amount;
    switch (day->getSignInRewardType()) {
    case kZySignInRewardHelpPoint:
        picture = ZySprite::createWithSpriteFrameName("SignInType_HelpPointer.png");
        amount = amountText(day);
        break;
    case kZySignInRewardMStone:
        picture = ZySprite::createWithSpriteFrameName("SignInType_MStone.png");
        amount = amountText(day);
        break;
    case kZySignInRewardCoins:
        picture = ZySprite::createWithSpriteFrameName("SignInType_Coins.png");
        amount = amountText(day);
        break;
    case kZySignInRewardPetCard: {
        engine::Array* pets = day->getPets();
        auto* card =
            pets && pets->count() > 0 ? dynamic_cast<ZyCardData*>(pets->objectAtIndex(0)) : nullptr;
        // A card the handbook does not know has nothing to show.
        if (card && ZyPetHandBookHelper::sharedInstance()->getPetHandBook(card->getPetConfId()))
            picture = headOf(card);
        break;
    }
    default: break;
    }
    // A day of an unknown kind or without a picture gets no cell, amount or mark. Its slot in
    // m_cells stays null, so whoever calls getCell has to check.
    if (!picture) return;
    ZyDoubleCallBackButton* cell = ZyDoubleCallBackButton::create(picture, nullptr, nullptr);
    if (!cell) return;
    cell->setPriorityOffset(offset);
    cell->setAnchorPoint(engine::Point(0, 1));
    const bool isHead = day->getSignInRewardType() == kZySignInRewardPetCard;
    // Heads sit 2 higher than the other pictures.
    cell->setPosition(isHead ? engine::Point(corner.x, corner.y + 2) : corner);
    cell->setClipRect(m_clipRect);
    content->addChild(cell, kCellZ);
    m_cells[position - 1] = cell;
    if (ZyLabel* text = ZyLabel::create(amount, kFont, 22, engine::Size(95, 22),
                                        engine::TextAlignment::Center)) {
        text->setColor(kAmountColour);
        text->setAnchorPoint(engine::Point(0, 1));
        text->setPosition(engine::Point(corner.x - 10, corner.y));
        content->addChild(text, kAmountZ);
    }
    const unsigned signedDays = static_cast<unsigned>(m_signedDays);
    // With 5 days signed, cells 1 to 5 carry the signed mark, cell 6 signs in, cell 7 is tagged as
    // next, and later cells merely explain their reward. When the whole board is signed no cell
    // signs in.
    if (position <= signedDays) {
        addMark("SignInComplete.png", position, kSignedMarkZ, -1);
        setCellExplains(cell, day);
    } else if (position == signedDays + 1) {
        cell->setTag(kCurrentCellTag);
        m_currentPosition = position;
        // Tagged so that SignInRewardcallback can find the highlight and move it instead of making
        // a new one.
        addMark("SignInCurDay.png", position, kGridPictureZ, kHighlightTag);
        setCellSignsIn(cell);
    } else {
        // SignInRewardcallback passes the sign-in on to a cell only if it carries this tag.
        if (position == signedDays + 2) cell->setTag(kNextCellTag);
        setCellExplains(cell, day);
    }
}

// Null until the scroll view exists. addCell and addMark use the result unchecked, so they may run
// only once the scroll view has its container.
engine::Node* ZyActivitySignIn::getGrid() const {
    return m_scrollView ? m_scrollView->getContainer() : nullptr;
}

// Null for position 0, for a position past the last day and for a day that got no cell. The 0
// matters, because m_currentPosition is 0 once no cell is left to sign in.
ZyDoubleCallBackButton* ZyActivitySignIn::getCell(unsigned position) const {
    return position >= 1 && position <= m_cells.size() ? m_cells[position - 1] : nullptr;
}

// Returns the mark so that the caller can animate it, or null if the frame gives no sprite.
// Callers pass the tag -1 for marks that are never looked up again.
ZySprite* ZyActivitySignIn::addMark(const char* frame, unsigned position, int zOrder, int tag) {
    ZySprite* mark = ZySprite::createWithSpriteFrameName(frame);
    if (!mark) return nullptr;
    const engine::Point corner = cellCorner(position, m_gridHeight);
    mark->setAnchorPoint(engine::Point(0, 1));
    mark->setPosition(engine::Point(corner.x + kMarkDx, corner.y + kMarkDy));
    getGrid()->addChild(mark, zOrder, tag);
    return mark;
}

void ZyActivitySignIn::setCellSignsIn(ZyDoubleCallBackButton* cell) {
    cell->setTouchEventCallBack(this, objectSelector(&ZyActivitySignIn::getSignInRewardRequest));
}

// The first callback opens the explanation and the second takes it away. The record comes back as
// the argument of the first, so it must outlive the cell's use of it; callers put it into
// m_records beforehand.
void ZyActivitySignIn::setCellExplains(ZyDoubleCallBackButton* cell, engine::Object* record) {
    cell->setTouchEventCallBack(this,
                                objectSelector(&ZyActivitySignIn::SignInRewardExplainCallback),
                                objectSelector(&ZyActivitySignIn::removeSignInRewardExplain));
    cell->setCallbackParamater(record);
}

void ZyActivitySignIn::removeZyActivitySignIn(engine::Object* /*sender*/) {
    removeFromParent(true);
}

void ZyActivitySignIn::showRulesCallback(engine::Object* /*sender*/) {
    ZyBattleMenuLayer::showAlert(disStr(572), 28);
}

void ZyActivitySignIn::getSignInRewardRequest(engine::Object* /*sender*/) {
    ZyDataManager* data = ZyDataManager::sharedInstance();
    // The callback is registered before the request goes out, so that the answer finds it in
    // place.
    data->setHttpRequetEventCallBack(this, objectSelector(&ZyActivitySignIn::SignInRewardcallback),
                                     ZyDataManager::kEventSignInReward);
    data->requsetSignInReward();
    if (ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer())
        screen->showNetWorkLoading();
}

void ZyActivitySignIn::credit(ZyActivitySignInData* reward) {
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    if (!player) return;
    // The sum is made in 64 bits, where two ints cannot overflow, and only then brought back into
    // int range: 2147483000 + 1000 becomes 2147483647.
    auto add = [](int have, int more) { return ZyClampToInt(int64_t(have) + more); };
    switch (reward->getSignInRewardType()) {
    case kZySignInRewardHelpPoint:
        player->setRoleHelpPoint(
            add(player->getRoleHelpPoint(), reward->getSignInRewardHelpPointNum()));
        break;
    case kZySignInRewardMStone:
        if (reward->getSignInRewardMStoneNum() != 0)
            player->setRoleMStone(add(player->getRoleMStone(), reward->getSignInRewardMStoneNum()));
        break;
    case kZySignInRewardCoins:
        if (reward->getSignInRewardCoinNum() != 0)
            player->setRoleGil(add(player->getRoleGil(), reward->getSignInRewardCoinNum()));
        break;
    case kZySignInRewardPetCard:
        // One sort of the bag for all the cards.
        if (engine::Array* pets = reward->getPets()) player->addNewPets(pets);
        break;
    default: break;
    }
}

// Runs in a fixed order: credit the player, refresh the heads, raise the count, turn the current
// cell into a signed one, then pass the sign-in to the next cell. An answer that is not a
// ZyActivitySignInData credits nothing and leaves the cell's callback as it was, but the count and
// the highlight still advance.
void ZyActivitySignIn::SignInRewardcallback(engine::Object* object) {
    SceneManager* scenes = SceneManager::sharedInstance();
    if (ZyLayer* screen = scenes->getCurrentRunningLayer()) screen->hideNetWorkLoading();
    auto* reward = dynamic_cast<ZyActivitySignInData*>(object);
    if (reward) credit(reward);
    ZyBattleMenuLayer::showAlert(disStr(560), 30);
    // Comes after credit, so the refreshed heads can show the new totals.
    scenes->updateAllHeadInfo();
    m_signedDays = ZyClampToInt(int64_t(m_signedDays) + 1);
    if (auto* count = dynamic_cast<ZyLabel*>(getChildByTag(kCountLabelTag)))
        count->setString(ZyFormatDisStr(559, m_signedDays));

    if (ZyDoubleCallBackButton* current = getCell(m_currentPosition)) {
        if (ZySprite* mark = addMark("SignInComplete.png", m_currentPosition, kSignedMarkZ, -1)) {
            // Starts invisible because FadeIn raises the opacity from there over 0.2 seconds.
            mark->setOpacity(0);
            mark->runAction(engine::FadeIn::create(0.2f));
        }
        // The answer says what was given but not for which day: its explanation takes the
        // cell's own day number.
        if (reward) {
            // The explanation's title prints the key, so without this it would not name the cell's
            // day.
            if (ZyActivitySignInData* day = dayAt(m_currentPosition)) reward->setKey(day->getKey());
            m_records->addObject(reward);
            setCellExplains(current, reward);
        }
        // Clears the current tag before another cell receives it, so that no two cells carry it.
        current->setTag(-1);
    }
    // The highlight moves on to the next cell, which signs in from now on; whether a second
    // sign-in is taken is the server's to say.
    engine::Node* highlight = getGrid()->getChildByTag(kHighlightTag);
    ZyDoubleCallBackButton* next = getCell(m_currentPosition + 1);
    // If cell 6 was just signed, cell 7 takes over the current tag and the sign-in callback, and
    // cell 8, if there is one, becomes the next. The check for a position above 0 keeps an answer
    // without a current cell from starting again at cell 1.
    if (m_currentPosition > 0 && highlight && next && next->getTag() == kNextCellTag) {
        ++m_currentPosition;
        next->setTag(kCurrentCellTag);
        setCellSignsIn(next);
        const engine::Point corner = cellCorner(m_currentPosition, m_gridHeight);
        highlight->setPosition(engine::Point(corner.x + kMarkDx, corner.y + kMarkDy));
        if (ZyDoubleCallBackButton* after = getCell(m_currentPosition + 1))
            after->setTag(kNextCellTag);
    } else {
        // Reached after the last day, or when the next day has no cell. From here on getCell gives
        // null for the current position, so a further answer marks no cell.
        m_currentPosition = 0;
    }
    if (auto* home = dynamic_cast<ZyHomeMap*>(scenes->getCurrentRunningLayer())) {
        // The flag is raised before updateNotification, so that the refresh already sees today as
        // signed.
        if (ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData())
            player->setActivity_SignIn(true);
        home->updateNotification();
    }
}

// Counts from 1 like getCell, but also finds a day that got no cell. Null outside the board and
// for an entry that was not a day record.
ZyActivitySignInData* ZyActivitySignIn::dayAt(unsigned position) const {
    return position >= 1 && position <= m_days.size() ? m_days[position - 1] : nullptr;
}

// Receives the record that setCellExplains stored on the cell. The dialog is attached to the
// running screen and not to this board, so it lies above the board and is not clipped with the
// grid.
void ZyActivitySignIn::SignInRewardExplainCallback(engine::Object* object) {
    auto* record = dynamic_cast<ZyActivitySignInData*>(object);
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (!record || !screen) return;
    // Takes away an explanation still open, so there is at most one under the tag on this screen.
    removeSignInRewardExplain(nullptr);
    ZyBattleMenuLayer* dialog = ZyBattleMenuLayer::create(false, 0, false, false);
    if (!dialog) return;
    const int type = record->getSignInRewardType();
    engine::Array* pets = record->getPets();
    // Nine cards begin a third row of four, which needs the extra 100 in height: with heads 90
    // high that row is at y = 400 - 40 - 270 = 90, and on the lower board it would be at -10.
    const bool tall = type == kZySignInRewardPetCard && pets && pets->count() >= 9;
    const engine::Size size(500, tall ? 400 : 300);
    if (ZyBoard* board = ZyBoard::createWithBackground("choseborder1.png", size)) {
        const engine::Size win = winSize();
        board->setContentSize(size);
        // Places the lower left corner, so that a board 500 wide in a window 640 wide starts at x
        // = 70.
        board->setPosition(
            engine::Point((win.width - size.width) / 2, (win.height - size.height) / 2));
        if (ZyLabel* title = label(ZyFormatDisStr(573, record->getKey()), 28, kTitleColour)) {
            title->setPosition(engine::Point(size.width / 2, size.height - 46));
            board->addChild(title);
        }
        if (type == kZySignInRewardPetCard) {
            addHeads(board, pets, size);
        } else {
            for (const KindLook& look : kKindLooks) {
                // Kinds are unique in the table, so at most one row adds its icon, amount and
                // text.
                if (look.type != type) continue;
                if (ZySprite* icon = ZySprite::createWithSpriteFrameName(look.icon)) {
                    icon->setPosition(
                        engine::Point(size.width / 2 + look.iconDx, size.height - 100));
                    board->addChild(icon);
                }
                if (ZyLabel* amount =
                        label(ZySafeFormat("x%d", amountOf(record)), 22, kAmountColour)) {
                    amount->setPosition(
                        engine::Point(size.width / 2 + look.amountDx, size.height - 100));
                    board->addChild(amount);
                }
                if (ZyLabel* text =
                        ZyLabel::create(disStr(look.text), kFont, 26, engine::Size(430, 150),
                                        engine::TextAlignment::Left)) {
                    text->setColor(kTextColour);
                    text->setPosition(engine::Point(size.width / 2, size.height - 180));
                    board->addChild(text);
                }
            }
        }
        // The negative z-order draws the board beneath the dialog's other children.
        dialog->addChild(board, -1);
    }
    engine::Layer* filler = engine::Layer::create();
    filler->setContentSize(engine::Size(winSize().width, 296));
    dialog->addChild(filler);
    screen->addChild(dialog, kExplanationZ, kExplanationTag);
}

// Used both as the cell's second callback and before a new explanation opens, so it must do
// nothing when none is showing. It looks on the screen running now, where
// SignInRewardExplainCallback attached the dialog.
void ZyActivitySignIn::removeSignInRewardExplain(engine::Object* /*sender*/) {
    ZyLayer* screen = SceneManager::sharedInstance()->getCurrentRunningLayer();
    if (screen && screen->getChildByTag(kExplanationTag))
        screen->removeChildByTag(kExplanationTag, true);
}
