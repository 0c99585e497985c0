// The activity notice pop-up.
#include "Activity/ZyActivityNotice.h"

#include <vector>

#include "Global/Data/CGameData.h"
#include "Global/UI/ZyAutoCut.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyScrollView.h"
#include "Global/UI/ZySprite.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/sprites/Scale9Sprite.h"

namespace {
const char* const kFont = "JLinXin.ttf";
const float kBoardWidth = 560;
const float kBoardHeight = 672;
// Lines wrap at 384 and start 30 in from the left, so they end by x = 414, inside the 460 of the
// content.
const float kTextWidth = 384;
const int kTextSize = 24;
const float kContentWidth = 460;
const float kViewHeight = 472;
const int kCloseOffset = 130;
}  // namespace

ZyActivityNotice* ZyActivityNotice::create(const std::string& text) {
    auto* notice = new ZyActivityNotice();
    return engine::finishCreate(notice, notice->initWithText(text));
}

void ZyActivityNotice::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority,
                                                                               true);
}

// Children with the same z-order draw in the order they are added, so the dimming layer has to
// come first and the scroll view last. A missing board, title or picture is simply left out, while
// a missing scroll view makes the whole notice fail.
bool ZyActivityNotice::initWithText(const std::string& text) {
    if (!ZyLayer::init()) return false;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::ColorLayer::create(engine::Color4(0, 0, 0, 180), win.width, win.height));

    const engine::Point boardAt(win.width / 2, win.height / 2 - 80);
    if (engine::Scale9Sprite* board = engine::Scale9Sprite::create("choseborder1.png")) {
        board->setPreferredSize(engine::Size(kBoardWidth, kBoardHeight));
        board->setPosition(boardAt);
        addChild(board);
        if (ZyLabel* title =
                ZyLabel::create(CGameData::sharedInstance()->GetDisStr(549), kFont, 35)) {
            // The title is a child of the board, so this is measured from the board's lower left
            // corner: (278, 632).
            title->setPosition(engine::Point(kBoardWidth / 2 - 2, kBoardHeight - 40));
            board->addChild(title);
        }
    }
    if (ZySprite* art = ZySprite::create("gamestart_edp.png")) {
        art->setScale(0.7f);
        // The content size ignores the scale of 0.7. A picture 200 high has its centre 80 below
        // the window's top and its drawn top edge 10 below it.
        art->setPosition(
            engine::Point(win.width / 2 + 6, win.height - art->getContentSize().height / 2 + 20));
        addChild(art);
    }

    std::vector<std::string> lines;
    ZyAutoCut(text, kFont, kTextSize, static_cast<int>(kTextWidth), lines);
    m_lines = static_cast<unsigned>(lines.size());
    // One step for each wrapped line plus 30 free above and below: 10 lines give 372. The first
    // line then hangs from y = 342 and the tenth from 61.2, ending at 30.
    const float contentHeight = static_cast<float>(lines.size()) * kLineHeight + 60;
    engine::GradientLayer* content = engine::GradientLayer::create(engine::Color4(44, 40, 15, 180),
                                                                   engine::Color4(68, 50, 8, 180));
    content->setContentSize(engine::Size(kContentWidth, contentHeight));
    auto addLine = [&](const std::string& line, float y) {
        if (ZyLabel* l = ZyLabel::create(line, kFont, kTextSize)) {
            l->setAnchorPoint(engine::Point(0, 1));
            l->setPosition(engine::Point(30, y));
            content->addChild(l);
        }
    };
    // With one wrapped line or none the text is added whole, in the place of the first line.
    if (lines.size() >= 2) {
        float y = contentHeight - 30;
        for (const std::string& line : lines) {
            addLine(line, y);
            y -= kLineHeight;
        }
    } else {
        addLine(text, contentHeight - 30);
    }

    ZyButton* close = ZyButton::create(
        ZySprite::createWithSpriteFrameName("zysortbutton_normal-179x46.png"),
        ZySprite::createWithSpriteFrameName("zysortbutton_selected-179x46.png"), this,
        engine::selector<engine::ObjectSelector>(&ZyActivityNotice::closeCallback), kCloseOffset);
    close->setButtonBMLabelString(CGameData::sharedInstance()->GetDisStr(98), engine::Point());
    // The board is centred 80 below the window's middle, so its lower edge is at (win.height -
    // kBoardHeight) / 2 - 80 and the button's centre lies 62 above that edge.
    close->setPosition(engine::Point(win.width / 2, (win.height - kBoardHeight) / 2 - 18));
    addChild(close, 1);
    const float closeHeight =
        close->getNormalImage() ? close->getNormalImage()->getContentSize().height : 0;

    m_scrollView = ZyScrollView::create();
    if (!m_scrollView) return false;
    m_scrollView->setContainer(content);
    m_scrollView->setViewSize(engine::Size(kContentWidth, kViewHeight));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    // Set after the container and the view size, because the offset depends on both.
    m_scrollView->setContentOffset(m_scrollView->minContainerOffset());
    // 280 and 336 are half the board, so this starts from its lower left corner. The 50 centres
    // the 460 wide view in the 560 wide board, and two button heights less 10 keep the text above
    // the close button: a picture 46 high lifts it by 82.
    m_scrollView->setPosition(
        engine::Point(boardAt.x - 280 + 50, boardAt.y - 336 + 2 * closeHeight - 10));
    addChild(m_scrollView);
    return true;
}

void ZyActivityNotice::closeCallback(engine::Object* /*sender*/) { removeFromParent(true); }
