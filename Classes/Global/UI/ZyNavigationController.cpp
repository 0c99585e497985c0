// The navigation controller, its bar and the plain background layer.
#include "Global/UI/ZyNavigationController.h"

#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyGameMenu.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/SafeFormat.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Texture.h"
#include "engine/sprites/TextureCache.h"

namespace {
// Runs a stack of screens in m_layers, the last entry being the top one. A push slides the covered
// screen out of the node tree but leaves it in the stack, so that a pop can add it again and slide
// it back. Pushes hold touch dispatch until the slide ends, while an animated pop sets m_busy
// until popEnd has taken the screen off the stack. The bar's back button leads to
// popLayerButtonCallback, which asks the top screen before it pops. The last screen left is told
// of a pop but stays.
const char* const kFont = "JLinXin.ttf";
const char* const kBackgroundImage = "pet_main_bg.png";
const float kHorizontalSeconds = 0.3f;
const float kVerticalSeconds = 0.5f;
const float kEaseRate = 2;

engine::Size designSize() { return ZyLayout::sharedInstance()->getDesignSize(); }

// The dispatcher belongs to the director, so switching it off stops touches for the whole game and
// not just for this controller. Whoever switches it off has to see that it comes on again.
void dispatchTouches(bool on) {
    engine::Director::getInstance()->getTouchDispatcher()->setDispatchEvents(on);
}

// The move is relative: the caller chooses the end point by where it puts the node first. It
// starts fast and slows down towards the end.
engine::IntervalAction* easedMove(float seconds, const engine::Point& delta) {
    return engine::Ease::create(engine::EaseKind::Out, engine::MoveBy::create(seconds, delta),
                                kEaseRate);
}

// Built outside the class, so RestoreFormerTouch has to stay public.
const engine::VoidSelector kRestoreTouch =
    engine::selector<engine::VoidSelector>(&ZyNavigationController::RestoreFormerTouch);
}  // namespace

// ZyBottomBorder

ZyBottomBorder* ZyBottomBorder::create() {
    auto* bar = new ZyBottomBorder();
    return engine::finishCreate(bar, bar->init());
}

bool ZyBottomBorder::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Point barPosition(70, win.height - 182);
    // Without the bar picture the height stays 0 and barPosition keeps its raw value, so the title
    // and buttons still get a place.
    float barHeight = 0;
    if (ZySprite* bar = ZySprite::createWithSpriteFrameName("zyinfomation_bar.png")) {
        bar->setScale(0.95f);
        bar->setAnchorPoint(engine::Point(0, 1));
        bar->setPosition(barPosition, kZyAlignmentBottomLeft);
        // The aligned setter may convert the point, so the result is read back and the title and
        // buttons line up with the picture as it was really placed.
        barPosition = bar->getPosition();
        barHeight = bar->getContentSize().height;
        addChild(bar);
    }
    m_title = ZyLabel::create("", kFont, 35);
    // The bar hangs from its top edge, so the title goes down by half the content height, which
    // does not include the 0.95 scale: a height of 100 puts it 50 below the edge.
    m_title->setPosition(engine::Point(designSize().width / 2, barPosition.y - barHeight / 2));
    addChild(m_title, 3);

    ZySprite* backNormal = ZySprite::createWithSpriteFrameName("zybackbutton_normal.png");
    m_backButton = ZyButton::create(
        backNormal, ZySprite::createWithSpriteFrameName("zybackbutton_selected.png"), nullptr,
        nullptr, 6);
    m_backButton->setScale(0.95f);
    // Held by its top right corner, the button keeps its gap of 10 to the window's right edge
    // whatever the size of its picture.
    m_backButton->setAnchorPoint(engine::Point(1, 1));
    m_backButton->setPosition(engine::Point(win.width - 10, barPosition.y));
    addChild(m_backButton);

    m_functionButton = ZyButton::create(
        ZySprite::createWithSpriteFrameName("zyfunctionbutton_normal.png"),
        ZySprite::createWithSpriteFrameName("zyfunctionbutton_selected.png"), nullptr, nullptr);
    m_functionButton->setAnchorPoint(engine::Point(0, 1));
    m_functionButton->setScale(0.9025f);
    m_functionButton->setPosition(engine::Point(barPosition.x - 50, barPosition.y));
    addChild(m_functionButton);

    // The caption's place comes from the back button's picture, although it hangs on the function
    // button: a picture of 80 by 60 gives (40, -30), below the button's lower edge. As a child it
    // also takes over the button's scale and position.
    const engine::Size back = backNormal ? backNormal->getContentSize() : engine::Size();
    m_caption = ZyLabel::create("1/6", kFont, 30);
    m_caption->setVisible(false);
    m_caption->setPosition(engine::Point(back.width / 2, -back.height / 2));
    m_functionButton->addChild(m_caption, 99);
    return true;
}

void ZyBottomBorder::setBakButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                                          engine::Object* parameter) {
    m_backButton->setTouchEventCallBack(target, selector);
    m_backButton->setCallbackParamater(parameter);
}

void ZyBottomBorder::setFuncButtonCallBack(engine::Object* target, engine::ObjectSelector selector,
                                           engine::Object* parameter) {
    m_functionButton->setTouchEventCallBack(target, selector);
    m_functionButton->setCallbackParamater(parameter);
}

void ZyBottomBorder::setTitle(const std::string& title) { m_title->setString(title); }

void ZyBottomBorder::setFuncButtonTitle(const std::string& title) { m_caption->setString(title); }

// The index is shown as given, without a range check: 0 reads "0/6".
void ZyBottomBorder::setFuncButtonTeamIndex(int index) {
    m_caption->setString(ZySafeFormat("%d/6", index));
}

void ZyBottomBorder::setFuncButtonTitleVisible(bool visible) { m_caption->setVisible(visible); }

void ZyBottomBorder::setFuncButtonState(ZyButtonState state) {
    if (m_functionButton->getButtonState() != state) m_functionButton->setButtonState(state, true);
}

// ZyMainBorder

ZyMainBorder* ZyMainBorder::create() {
    auto* border = new ZyMainBorder();
    return engine::finishCreate(border, border->init());
}

bool ZyMainBorder::init() {
    if (!engine::Layer::init()) return false;
    if (ZySprite* background = ZySprite::create(kBackgroundImage)) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        background->setPosition(ZyGetScreenPoint(0, 0, kZyAlignmentCenter));
        // Each axis is scaled on its own, so a picture of 640 by 960 fills the window but may be
        // stretched: a window of 768 by 1024 gives 1.2 across and about 1.07 up.
        background->setScaleX(win.width / 640);
        background->setScaleY(win.height / 960);
        addChild(background);
    }
    return true;
}

// ZyNavigationController

ZyNavigationController* ZyNavigationController::create(bool bottomBar, bool slideIn) {
    auto* controller = new ZyNavigationController();
    return engine::finishCreate(controller, controller->initWithFlags(bottomBar, slideIn));
}

ZyNavigationController::~ZyNavigationController() {
    // The array is null when initWithFlags failed before making it. Otherwise the screens lose
    // their link first, since one that is still held elsewhere would keep a pointer to a deleted
    // controller.
    if (m_layers) {
        for (engine::Object* o : *m_layers)
            static_cast<ZyLayer*>(o)->setNavigationController(nullptr);
        m_layers->release();
    }
}

bool ZyNavigationController::initWithFlags(bool bottomBar, bool slideIn) {
    if (!ZyLayer::init()) return false;
    setSwallowEvent(true);
    m_layers = engine::Array::create();
    // Paired with the release in the destructor.
    m_layers->retain();

    m_background = ZySprite::create(kBackgroundImage);
    // An empty sprite stands in for a missing picture, because setmainBorderTexture and the lines
    // below use m_background without a check.
    if (!m_background) m_background = ZySprite::create();
    m_background->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_background->setPosition(ZyGetScreenPoint(0, -20, kZyAlignmentCenter));
    addChild(m_background, kBackgroundZOrder);

    m_bottomBorder = ZyBottomBorder::create();
    // The bar is made even when it is not wanted and then only hidden, so setTitle and
    // bottomAction can rely on it.
    m_bottomBorder->setVisible(bottomBar);
    m_bottomBorder->setBakButtonCallBack(
        this,
        engine::selector<engine::ObjectSelector>(&ZyNavigationController::popLayerButtonCallback),
        nullptr);
    addChild(m_bottomBorder, kBottomBorderZOrder);
    if (slideIn) bottomAction();

    m_gameMenu = ZyGameMenu::create();
    addChild(m_gameMenu, kGameMenuZOrder);
    m_tips = ZyTipsLayer::create();
    addChild(m_tips, kTipsZOrder);
    return true;
}

void ZyNavigationController::setRootLayer(ZyLayer* screen, int type) {
    ZY_ASSERT(m_layers->count() == 0);
    pushLayer(screen, type, kScreenZOrder);
}

void ZyNavigationController::pushLayer(ZyLayer* screen, int type, int zOrder) {
    if (!ZY_ASSERT(screen)) return;
    const engine::Size d = designSize();
    // Has to be read before the new screen joins m_layers, as getTopLayer would return the new one
    // afterwards.
    if (ZyLayer* covered = getTopLayer()) {
        const engine::Point at = covered->getPosition();
        if (type == kZyAnimationHorizontal || type == kZyAnimationVertical) {
            const bool horizontal = type == kZyAnimationHorizontal;
            holdTouches();
            // With a design size of 640 by 960 the covered screen moves 640 to the left or 460
            // down. Place then puts it back where it stood, so a later pop finds its true
            // position. RemoveSelf comes last because its cleanup ends the node's actions, and
            // touches must be back by then.
            covered->runAction(engine::Sequence::create(
                {easedMove(
                     horizontal ? kHorizontalSeconds : kVerticalSeconds,
                     horizontal ? engine::Point(-d.width, 0) : engine::Point(0, 500 - d.height)),
                 engine::Place::create(at), engine::CallFunction::create(this, kRestoreTouch),
                 engine::RemoveSelf::create(true)}));
        } else if (type == kZyAnimationNone) {
            // Only the node tree lets go of it; the entry in m_layers stays for the way back. A
            // type outside the three known ones skips both branches and leaves the covered screen
            // in the tree below the new one.
            covered->removeFromParent(true);
        }
    }
    // Set before addChild, so the screen can already reach its controller when it enters.
    screen->setNavigationController(this);
    m_layers->addObject(screen);
    addChild(screen, zOrder);
    if (type == kZyAnimationHorizontal || type == kZyAnimationVertical) {
        const bool horizontal = type == kZyAnimationHorizontal;
        const engine::Point at = screen->getPosition();
        // The screen starts away from its own position by this offset and moves back by the same
        // amount. At 640 by 960 a screen at (0, 0) starts at (640, 0), or at (0, -660) for the
        // vertical slide.
        const engine::Point offset =
            horizontal ? engine::Point(d.width, 0) : engine::Point(0, 300 - d.height);
        screen->setPosition(engine::Point(at.x + offset.x, at.y + offset.y));
        // Held here as well, because a first screen has no covered one whose slide would do it.
        holdTouches();
        screen->runAction(
            engine::Sequence::create({easedMove(horizontal ? kHorizontalSeconds : kVerticalSeconds,
                                                engine::Point(-offset.x, -offset.y)),
                                      engine::CallFunction::create(this, kRestoreTouch)}));
    }
}

void ZyNavigationController::popLayer(bool animated) {
    // During the slide the leaving screen is still the last entry, so a second pop would take the
    // same one again.
    if (m_busy) return;
    const unsigned count = m_layers->count();
    if (count == 0) return;
    ZyLayer* top = getTopLayer();
    if (count == 1) {
        top->popOperationInRootLayerNotify();
        return;
    }
    // A pop does not hold touch dispatch as a push does; this flag alone keeps further pops out.
    m_busy = true;
    top->setNavigationController(nullptr);
    if (animated) {
        const engine::Point at = top->getPosition();
        // The screen slides out to the right, gets its old position back and is then handed to
        // popEnd, which does the removal.
        top->runAction(engine::Sequence::create(
            {easedMove(kHorizontalSeconds, engine::Point(designSize().width, 0)),
             engine::Place::create(at),
             engine::CallFunction::create(
                 this, engine::selector<engine::NodeSelector>(&ZyNavigationController::popEnd))}));
        top->bePopedNotify();
    } else {
        m_busy = false;
        // The tree comes first and the array last, as removeObject may drop the last reference to
        // the screen.
        top->removeFromParent(true);
        m_layers->removeObject(top);
    }
    // An animated pop still has the leaving screen in the array, the other kind does not. From
    // three screens both reach index 1: 3 - 1 - 1 with the slide and 2 - 1 - 0 without.
    auto* below =
        static_cast<ZyLayer*>(m_layers->objectAtIndex(m_layers->count() - 1 - (animated ? 1 : 0)));
    // A screen left in the tree by the push must not be added twice. One that comes back gets
    // kScreenZOrder, whatever zOrder it was pushed with.
    if (!below->getParent()) addChild(below, kScreenZOrder);
    if (animated) {
        const engine::Point at = below->getPosition();
        // It starts one design width to the left and moves with the same time and easing as the
        // leaving screen, so the two travel side by side.
        below->setPosition(engine::Point(at.x - designSize().width, at.y));
        below->runAction(easedMove(kHorizontalSeconds, engine::Point(designSize().width, 0)));
    }
}

void ZyNavigationController::popEnd(engine::Node* screen) {
    // This runs as a step of the screen's own action, and the two removals may drop its last
    // references, so it is kept alive until the method ends.
    engine::RefPtr<engine::Node> keep(screen);
    screen->removeFromParent(true);
    m_layers->removeObject(screen);
    m_busy = false;
}

ZyLayer* ZyNavigationController::getTopLayer() const {
    return static_cast<ZyLayer*>(m_layers->lastObject());
}

unsigned ZyNavigationController::getLayerCount() const { return m_layers->count(); }

ZyLayer* ZyNavigationController::getLayerAt(unsigned index) const {
    return index < m_layers->count() ? static_cast<ZyLayer*>(m_layers->objectAtIndex(index))
                                     : nullptr;
}

void ZyNavigationController::setmainBorderTexture(const std::string& imageFile) {
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(imageFile);
    if (!texture) return;
    m_background->setTexture(texture);
    // The rectangle is set along with the texture, so that a picture of another size shows whole
    // and not cut to the old one.
    m_background->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
}

// A flag and not a count: both halves of a push hold touches, and the first to end gives them
// back. That fits because both run for the same time.
void ZyNavigationController::holdTouches() {
    m_holdingTouches = true;
    dispatchTouches(false);
}

void ZyNavigationController::RestoreFormerTouch() {
    m_holdingTouches = false;
    dispatchTouches(true);
}

void ZyNavigationController::onExit() {
    // The flag is checked so that a controller which holds nothing does not switch on touches that
    // another one has switched off.
    if (m_holdingTouches) RestoreFormerTouch();
    ZyLayer::onExit();
}

void ZyNavigationController::popLayerButtonCallback(engine::Object* /*sender*/) {
    ZyLayer* top = getTopLayer();
    // Any result but 0 means the screen has dealt with the button itself, and no pop follows.
    if (top && top->handlePopMenuEvent() != 0) return;
    popLayer(m_animatedPop);
}

void ZyNavigationController::bottomAction() {
    const engine::Point at = m_bottomBorder->getPosition();
    // At a design height of 960 the bar is put 460 lower and then rises by 460. The target is its
    // position at the time of the call, so call this only while the bar is at rest.
    m_bottomBorder->setPosition(engine::Point(at.x, at.y + 500 - designSize().height));
    m_bottomBorder->runAction(
        easedMove(kVerticalSeconds, engine::Point(0, designSize().height - 500)));
}

void ZyNavigationController::setTitle(const std::string& title) { m_bottomBorder->setTitle(title); }
