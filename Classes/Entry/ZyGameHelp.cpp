// The help screens.
#include "Entry/ZyGameHelp.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Platform/ZyWebView.h"

namespace {
// Text ids of the topic titles, in list order. Entry i belongs to page help/(i + 1).htm, so 248
// opens help/1.htm and 252 opens help/5.htm. Moving an id without its page would put a title over
// the wrong text.
const int kTopicTitles[ZyGameHelp::kTopicCount] = {248, 249, 250, 251, 252};
// Distances down from the top of the design area: the first button stands at height - 400 and the
// fifth at height - 400 - 4 * 112 = height - 848.
const float kFirstTopicFromTop = 400;
const float kTopicStep = 112;
const float kBoardWidth = 580;
// The page sits inside the board, as far in from either side: the board's width less twice
// that leaves it centred (at the board's full width it ran 40 points off the design area).
const float kPageInset = 70;

engine::Size designSize() { return ZyLayout::sharedInstance()->getDesignSize(); }
}  // namespace

ZyGameHelp* ZyGameHelp::create() {
    auto* help = new ZyGameHelp();
    return engine::finishCreate(help, help->init());
}

ZyGameHelp::~ZyGameHelp() = default;

bool ZyGameHelp::init() {
    if (!ZyLayer::init()) return false;
    const engine::Size l = designSize();
    float y = l.height - kFirstTopicFromTop;
    for (int i = 0; i < kTopicCount; ++i) {
        ZyGameHelpItem* item = ZyGameHelpItem::create();
        item->setTitle(CGameData::sharedInstance()->GetDisStr(kTopicTitles[i]));
        item->setUrl(ZyWebView::pageAddress(ZySafeFormat("help/%d.htm", i + 1)));
        m_items->addObject(item);
        if (ZyStoreButton* button = ZyStoreButton::create()) {
            if (button->getButton()) {
                button->setButtonLabel(item->getTitle());
                // The topic travels with its button as the callback's argument, so one handler
                // serves the whole list without working out which button was touched.
                button->setButtonCallback(
                    this,
                    engine::selector<engine::ObjectSelector>(&ZyGameHelp::goDetailButtonCallback),
                    item);
            }
            button->setPosition(engine::Point((l.width - button->getContentSize().width) / 2, y),
                                kZyAlignmentBottomLeft);
            addChild(button);
        }
        // Stepped outside the button's check, so a button that could not be made leaves a gap and
        // the later ones keep their places.
        y -= kTopicStep;
    }
    return true;
}

void ZyGameHelp::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(254));
    ZyDataManager::sharedInstance()->setClientNoticeData(
        CGameData::sharedInstance()->GetDisStr(817));
}

void ZyGameHelp::onExit() { ZyLayer::onExit(); }

void ZyGameHelp::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

void ZyGameHelp::goDetailButtonCallback(engine::Object* object) {
    auto* item = dynamic_cast<ZyGameHelpItem*>(object);
    // Without a navigation controller there is nothing to push the page onto, so the touch does
    // nothing.
    ZyNavigationController* controller = getNavigationController();
    if (!item || !controller) return;
    if (ZyGameHelpDetail* detail = ZyGameHelpDetail::create(item))
        controller->pushLayer(detail, kZyAnimationHorizontal,
                              ZyNavigationController::kScreenZOrder);
}

// ZyGameHelpDetail

ZyGameHelpDetail* ZyGameHelpDetail::create(ZyGameHelpItem* item) {
    auto* detail = new ZyGameHelpDetail();
    return engine::finishCreate(detail, detail->initWithItem(item));
}

ZyGameHelpDetail::~ZyGameHelpDetail() { removeWebView(); }

bool ZyGameHelpDetail::initWithItem(ZyGameHelpItem* item) {
    // A missing topic fails the creation here, so the methods that read m_item later need no check
    // of their own.
    if (!item || !ZyLayer::init()) return false;
    const engine::Size l = designSize();
    const float left = (l.width - kBoardWidth) / 2;
    // The board reaches from 110 up to 110 + height - 380 = height - 270; the title at height -
    // 236 therefore lies 34 points above its top edge.
    if (ZyBoard* board = ZyBoard::createWithBackground("choseborder1.png",
                                                       engine::Size(kBoardWidth, l.height - 380))) {
        board->setPosition(engine::Point(left, 110), kZyAlignmentBottomLeft);
        addChild(board);
    }
    m_title = ZyLabel::create("", "JLinXin.ttf", 30);
    if (m_title) {
        m_title->setColor(engine::Color3(255, 214, 135));
        m_title->setPosition(engine::Point(l.width / 2, l.height - 236));
        addChild(m_title);
    }
    m_item = item;
    // On a design area 640 wide, left is 30, so the page starts at x 100 and is 580 - 140 = 440
    // wide, ending at 540.
    ZyWebView::showWebView(item->getUrl(), left + kPageInset, 300, kBoardWidth - 2 * kPageInset,
                           l.height - 430);
    // Set only once the view has been asked for: after a failed init the destructor then leaves
    // the web view alone.
    m_webViewShown = true;
    return true;
}

void ZyGameHelpDetail::onEnter() {
    ZyLayer::onEnter();
    if (m_title) m_title->setString(m_item->getTitle());
}

void ZyGameHelpDetail::onExit() { ZyLayer::onExit(); }

void ZyGameHelpDetail::bePopedNotify() { removeWebView(); }

void ZyGameHelpDetail::removeWebView() {
    // Both the pop and the destructor come through here. The flag lets the first call take the
    // view away and turns the second into nothing, so a web view opened by another page in between
    // is not removed.
    if (!m_webViewShown) return;
    m_webViewShown = false;
    ZyWebView::removeWebView();
}
