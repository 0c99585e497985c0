// The launch notice board.
#include "Entry/ZyLunchInfoBoard.h"

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Platform/ZyWebView.h"
#include "engine/actions/ActionInstant.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"

// Shows a framed notice over a darkened screen, with a web page laid on top and one confirm
// button. Init builds the frame first, because its height places both the button and the page, and
// then queues the page as an action. Confirming takes effect once the page has been shown; it
// removes the board and then calls the close target, if one is set. The page goes when the board
// is destroyed.
ZyLunchInfoBoard* ZyLunchInfoBoard::create() {
    auto* board = new ZyLunchInfoBoard();
    return engine::finishCreate(board, board->init());
}

// The web view is no child of the board, so removing the board's nodes doesn't close it. Only a
// board that opened it takes it away.
ZyLunchInfoBoard::~ZyLunchInfoBoard() {
    if (m_webViewShown) ZyWebView::removeWebView();
}

void ZyLunchInfoBoard::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

bool ZyLunchInfoBoard::init() {
    if (!ZyLayer::init()) return false;
    // Its buttons take their priority from it.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 180), win.width, win.height));

    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("choseborder1.png")) {
        frame->setPreferredSize(engine::Size(kFrameWidth, kFrameHeight));
        frame->setAnchorPoint(engine::Point(0.5f, 0.5f));
        frame->setPosition(engine::Point(win.width / 2, win.height / 2 - 80));
        addChild(frame);
        // Kept for the positions of the button and the web page. Without the frame image it keeps
        // its earlier value.
        m_boardHeight = frame->getContentSize().height;
        if (ZyLabel* title =
                ZyLabel::create(CGameData::sharedInstance()->GetDisStr(107), "JLinXin.ttf", 35)) {
            const engine::Size f = frame->getContentSize();
            title->setPosition(engine::Point(f.width / 2, f.height - 35));
            frame->addChild(title);
        }
    }
    if (ZySprite* art = ZySprite::create("gamestart_edp.png")) {
        art->setScale(0.7f);
        art->setPosition(
            engine::Point(win.width / 2 + 6, win.height - art->getContentSize().height / 2 + 20),
            kZyAlignmentBottomLeft);
        addChild(art);
    }
    m_confirm = ZyButton::create(
        ZySprite::createWithSpriteFrameName("zysortbutton_normal-179x46.png"),
        ZySprite::createWithSpriteFrameName("zysortbutton_selected-179x46.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyLunchInfoBoard::confirmButtonCallback),
        kConfirmOffset);
    m_confirm->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(98), engine::Point());
    // The frame's centre is 80 below the window's, so the same 80 is taken off here, which puts
    // the button 62 above the frame's lower edge. With a window 960 high and a board of 700, the
    // edge is at 50 and the button at 112.
    m_confirm->setPosition(
        engine::Point(win.width / 2, (win.height - m_boardHeight) / 2 + 62 - 80));
    addChild(m_confirm, 1);
    runAction(engine::CallFunction::create(
        this, engine::selector<engine::VoidSelector>(&ZyLunchInfoBoard::showWebView)));
    return true;
}

void ZyLunchInfoBoard::showWebView() {
    // A second call opens no second page and leaves the count alone.
    if (m_webViewShown) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ZyWebView::showWebView(ZyWebView::pageAddress("board.html"), 100,
                           (win.height - m_boardHeight) / 2 + 250 - 80, 500, 460);
    m_webViewShown = true;
    ++m_shownCount;
}

void ZyLunchInfoBoard::confirmButtonCallback(engine::Object* /*sender*/) {
    // Ignores a press that comes before the queued action has shown the page.
    if (m_shownCount <= 0) return;
    // Removing the board may drop its last reference while this call still runs.
    engine::RefPtr<ZyLunchInfoBoard> keep(this);
    removeFromParent(true);
    // Called after the board has left its parent. The reference held above keeps the board alive
    // through the call, so the web page is still there while the target runs.
    if (m_closeTarget && m_closeSelector) (m_closeTarget->*m_closeSelector)(nullptr);
}
