// The summoning box's carousel.
#include "TreasureBox/ZyTreasureBoxList.h"

#include <cstdlib>

#include "Global/UI/ZyButton.h"
#include "Global/UI/ZySprite.h"
#include "TreasureBox/ZyTreasureBox.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace {
const int kArrowOpacity = 200;

// A null answer is the signal for an unknown pay type: initWithBoxes leaves such a box out of the
// row.
const char* pictureOf(int payType) {
    switch (payType) {
    case kZyTreasureBoxPayMStone: return "treasureBoxPay_MS.png";
    case kZyTreasureBoxPayHelpPoint: return "treasureBoxPay_HP.png";
    case kZyTreasureBoxPayActivity: return "treasureBoxPay_AT.png";
    default: return nullptr;
    }
}

// Falls back to an empty sprite when the file gives none, so that initWithBoxes can flip and place
// the arrows without testing for null.
ZySprite* picture(const char* file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}
}  // namespace

// ZyTreasureBoxListCellData

ZyTreasureBoxListCellData* ZyTreasureBoxListCellData::create(int payType, int price) {
    auto* box = new ZyTreasureBoxListCellData();
    box->m_payType = payType;
    box->m_price = price;
    return engine::finishCreate(box, true);
}

// ZyTreasureBoxList

ZyTreasureBoxList* ZyTreasureBoxList::create(engine::Array* boxes) {
    auto* list = new ZyTreasureBoxList();
    return engine::finishCreate(list, list->initWithBoxes(boxes));
}

bool ZyTreasureBoxList::initWithBoxes(engine::Array* boxes) {
    // A null array fails here, before m_boxes and m_buttons exist; an empty array is accepted and
    // gives a carousel without pages.
    if (!ZyLayer::init() || !boxes) return false;
    m_boxes = engine::Array::create();
    m_buttons = engine::Array::create();
    // On the swallowing stack in the tutorial too: off it the carousel kept priority 0, behind
    // the navigation controller, which claims every touch. Its registration never swallows, so
    // the guide's mask still decides what gets through.
    setSwallowEvent(true);
    m_rightArrow = picture("guide_directing.png");
    m_rightArrow->setFlipX(true);
    m_rightArrow->setPosition(engine::Point(298, 0));
    m_leftArrow = picture("guide_directing.png");
    m_leftArrow->setPosition(engine::Point(-250, 0));
    for (ZySprite* arrow : {m_rightArrow, m_leftArrow}) {
        arrow->setOpacity(kArrowOpacity);
        addChild(arrow, -1);
    }
    const float width = pageWidth();
    for (engine::Object* o : *boxes) {
        // An entry of another class casts to null and is skipped like a box of unknown pay type.
        auto* box = dynamic_cast<ZyTreasureBoxListCellData*>(o);
        const char* file = box ? pictureOf(box->getPayType()) : nullptr;
        if (!file) continue;
        ZyButton* button = ZyButton::create(picture(file), picture(file), nullptr, nullptr);
        if (!button) continue;
        // The box is added only once its button exists, so that both arrays keep the same indexes;
        // setTouchEventCallback pairs them by index.
        m_boxes->addObject(box);
        // A drag that starts on a box moves the carousel too.
        button->setSwallowTouches(false);
        button->setCallbackParamater(box);
        // The count before this button is added is its page, so skipped boxes leave no gap: at a
        // width of 640 the buttons stand at 0, 640 and 1280.
        button->setPosition(engine::Point(m_buttons->count() * width, 0));
        addChild(button);
        m_buttons->addObject(button);
    }
    m_boxCount = m_buttons->count();
    return true;
}

float ZyTreasureBoxList::pageWidth() const {
    return engine::Director::getInstance()->getVisibleSize().width;
}

void ZyTreasureBoxList::setTouchEventCallback(ZyTreasureBox* target,
                                              engine::ObjectSelector selector) {
    // A plain pointer that holds no reference; TreasureGlideLogic calls through it after each page
    // turn, so the owner must still exist then.
    m_owner = target;
    for (unsigned i = 0; i < m_buttons->count(); ++i) {
        auto* button = m_buttons->objectAtIndexAs<ZyButton>(i);
        button->setTouchEventCallBack(target, selector);
        // The box is held by the carousel.
        button->setCallbackParamater(m_boxes->objectAtIndex(i));
    }
}

ZyButton* ZyTreasureBoxList::getTreasureButtonAtIndex(unsigned i) const {
    return i < m_buttons->count() ? m_buttons->objectAtIndexAs<ZyButton>(i) : nullptr;
}

void ZyTreasureBoxList::TreasureGlideLogic(int dx) {
    // The index runs downwards, as it is the row's offset in pages. With three boxes it goes from
    // 0 to -2: a swipe left at 0 gives -1, and another swipe left at -2 gives -3, which is brought
    // back to -2.
    m_pageIndex += dx < 0 ? -1 : 1;
    // The cast comes before the subtraction, as unsigned arithmetic would wrap below zero. Without
    // boxes this is 1, so the limit at 0 has to be applied second: an index of -1 becomes 1, then
    // 0.
    const int last = 1 - static_cast<int>(m_boxCount);
    if (m_pageIndex < last) m_pageIndex = last;
    if (m_pageIndex > 0) m_pageIndex = 0;
    slideToPage();
    if (m_owner) m_owner->showDescriptionOfPage(m_pageIndex, m_boxCount);
}

void ZyTreasureBoxList::slideToPage() {
    const float width = pageWidth();
    for (unsigned i = 0; i < m_buttons->count(); ++i) {
        auto* button = m_buttons->objectAtIndexAs<ZyButton>(i);
        // A slide still running would go on moving the button against the new one.
        button->stopAllActions();
        // The target is absolute, so wherever a drag left the row, it lands on a page: at index -1
        // the second button (i = 1) goes to 0 and the first to minus one width.
        button->runAction(engine::MoveTo::create(
            kSlideSeconds, engine::Point((static_cast<float>(i) + m_pageIndex) * width, 0)));
    }
}

void ZyTreasureBoxList::onExit() {
    ZyLayer::onExit();
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(
        static_cast<engine::TouchDelegate*>(this));
}

void ZyTreasureBoxList::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, getTouchPriority() - 1, false);
}

bool ZyTreasureBoxList::touchBegan(engine::Touch* touch) {
    const engine::Point at = touch->getLocation();
    // Both edges belong to the band: a touch at exactly 350 or 705 is taken.
    if (at.y < kTouchBottom || at.y > kTouchTop) return false;
    m_touchBegin = at;
    m_touchNow = at;
    ZyButton* first = getTreasureButtonAtIndex(0);
    // touchMoved adds the whole travel since this moment to this start, so moves do not add up on
    // each other.
    m_firstStartX = first ? first->getPosition().x : 0;
    return true;
}

void ZyTreasureBoxList::touchMoved(engine::Touch* touch) {
    m_touchNow = touch->getLocation();
    ZyButton* first = getTreasureButtonAtIndex(0);
    ZyButton* last = m_boxCount ? getTreasureButtonAtIndex(m_boxCount - 1) : nullptr;
    if (!first || !last) return;
    const int dx = static_cast<int>(m_touchNow.x - m_touchBegin.x);
    // Past either end the row follows at a third of the finger's travel.
    const bool pastAnEnd = last->getPosition().x < 0 || first->getPosition().x > 0;
    // The division is between integers: a travel of 100 past an end moves the row by 33. Elsewhere
    // a row that started at -640 stands at -590 after a travel of 50.
    const float x = m_firstStartX + (pastAnEnd ? dx / 3 : dx);
    const float y = first->getPosition().y;
    const float width = pageWidth();
    for (unsigned i = 0; i < m_boxCount; ++i)
        getTreasureButtonAtIndex(i)->setPosition(engine::Point(x + i * width, y));
}

void ZyTreasureBoxList::touchEnded(engine::Touch* touch) {
    const int dx = static_cast<int>(touch->getLocation().x - m_touchBegin.x);
    // The limit itself does not turn the page: 101 points do, 100 slide the row back. With no
    // travel at all, as in a plain tap, the row is left alone.
    if (std::abs(dx) > kPageTurnDistance)
        TreasureGlideLogic(dx);
    else if (dx != 0)
        slideToPage();
}
