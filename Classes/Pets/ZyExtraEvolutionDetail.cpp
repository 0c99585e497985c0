// The extra-evolution screen.
#include "Pets/ZyExtraEvolutionDetail.h"

#include "Global/Data/ZyCardData.h"
#include "Global/Data/ZyEvolveData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/SafeFormat.h"
#include "Pets/ZyEvolutionNode.h"
#include "Pets/ZyEvolveMaterialsHelper.h"
#include "Pets/ZyGrowthParts.h"
#include "Pets/ZyPetHandBookHelper.h"
#include "Pets/ZyPetList.h"
#include "engine/scene/Touch.h"
#include "engine/ui/ScrollView.h"

namespace {
// A card made from a handbook entry: equipment above 10000, else a pet; none without an entry.
ZyCardData* handBookCard(int confId) {
    // The entry is looked up before a card is made, so an unknown id costs nothing; initWithCard
    // takes the null as a failure and the screen is not built.
    const Json::Value* entry = ZyPetHandBookHelper::sharedInstance()->getPetHandBook(confId);
    if (!entry) return nullptr;
    ZyCardData* card = ZyCardData::createForConfId(confId);
    card->loadData(*entry);
    return card;
}

// A null array counts as an empty one, and an element that is not an Integer is passed over.
bool listed(engine::Array* ids, int confId) {
    if (!ids) return false;
    for (engine::Object* o : *ids) {
        auto* id = dynamic_cast<engine::Integer*>(o);
        if (id && id->getValue() == confId) return true;
    }
    return false;
}
}  // namespace

ZyExtraEvolutionDetail* ZyExtraEvolutionDetail::create(ZyCardData* card) {
    auto* detail = new ZyExtraEvolutionDetail();
    return engine::finishCreate(detail, detail->initWithCard(card));
}

// The two arrays must exist before initWithCard goes on, since it fills m_resultIds and addPage
// appends to m_pages.
bool ZyExtraEvolutionDetail::init() {
    if (!ZyLayer::init()) return false;
    m_pages = engine::Array::create();
    m_resultIds = engine::Array::create();
    return true;
}

// Chooses between two shapes of the screen, builds the pages for the one that fits and puts them
// side by side in a horizontal scroll view. A false return at any point means that create has no
// screen to give.
bool ZyExtraEvolutionDetail::initWithCard(ZyCardData* card) {
    if (!init() || !card) return false;
    setSwallowEvent(true);
    setSwallowPriority(kTouchPriority);
    m_card = card;
    // The target list comes from a card freshly made from the handbook entry, while the pages show
    // the card that was passed in. Both are held as members for the life of the screen.
    m_handBookCard = handBookCard(card->getPetConfId());
    if (!m_handBookCard) return false;
    engine::Array* targets = m_handBookCard->getEvolveList();
    m_pageCount = targets ? static_cast<int>(targets->count()) : 0;
    ZyPetExtraEvolveInfoHelper* extra = ZyPetExtraEvolveInfoHelper::sharedInstance();
    if (engine::Array* ids = extra->GetAllExtraPetsConfIDArray())
        m_resultIds->addObjectsFromArray(ids);
    // Being an extra result wins over having targets: such a card gets the return page even when
    // its own evolution list is not empty.
    m_returnPage = listed(m_resultIds, card->getPetConfId());
    // Checked before any node is made: with no way back and no target there would be zero pages.
    if (!m_returnPage && m_pageCount == 0) return false;

    engine::Node* container = engine::Node::create();
    if (m_returnPage) {
        // Overwrites the count taken from the target list, so that the content width and the
        // limits in turnPage fit the single page.
        m_pageCount = 1;
        ZyEvolutionNode* page = addPage(card, kReturnEntry, 0);
        page->setStartButtonStr(zygrowth::disStr(kReturnCaption));
        // The record is completed with its result card first and handed to the page afterwards. It
        // may be null, and then the page is given null.
        ZyEvolveData* record = extra->readPetExtraEvolveInfo(kReturnEntry);
        // The form it goes back to is the card's origin, whatever the entry names.
        if (record)
            record->setResultCard(
                handBookCard(extra->getExtraEvolveOriginID(card->getPetConfId())));
        page->setEvolveData(record);
        container->addChild(page);
    } else {
        const float w = zygrowth::windowSize().width;
        // Pages stand one window width apart: with a width of 640, three targets lie at x 0, 640
        // and 1280. This is the same order as in m_pages, so page index and target index agree.
        for (int i = 0; i < m_pageCount; ++i) {
            auto* target =
                dynamic_cast<engine::Integer*>(targets->objectAtIndex(static_cast<unsigned>(i)));
            // An element that is not an Integer becomes id 0 and still takes a page, which keeps
            // the number of pages equal to m_pageCount.
            const int id = target ? target->getValue() : 0;
            ZyEvolutionNode* page = addPage(card, id, w * static_cast<float>(i));
            page->setEvolveData(extra->readPetExtraEvolveInfo(id));
            container->addChild(page);
        }
    }
    // Three pages make 1920 x 840. The same size is used for the view and for its content.
    const engine::Size size(kPageWidth * static_cast<float>(m_pageCount), kPageHeight);
    m_scroll = engine::ScrollView::create(size, container);
    if (!m_scroll) return false;
    m_scroll->setContentSize(size);
    m_scroll->setContentOffset(engine::Point(0, 0));
    m_scroll->setTouchEnabled(true);
    m_scroll->setBounceable(true);
    m_scroll->setDirection(engine::ScrollViewDirection::Horizontal);
    addChild(m_scroll);
    return true;
}

// Makes a page and keeps it in m_pages, where getNodeAtIndex and the loops over the pages find it.
// The caller still has to give it its evolve data and add it to the container.
ZyEvolutionNode* ZyExtraEvolutionDetail::addPage(ZyCardData* card, int extraEvolve, float x) {
    ZyEvolutionNode* page = ZyEvolutionNode::create(kZyEvolutionPage);
    page->setOwner(this);
    page->setCurrentPetData(card);
    page->setExtraEvolveValue(extraEvolve);
    page->setPosition(ZyGetScreenPoint(x, 0, kZyAlignmentBottomLeft));
    m_pages->addObject(page);
    return page;
}

// An index outside 0 to count - 1 gives null. The sign is tested before the cast to unsigned,
// where -1 would turn into a huge index.
ZyEvolutionNode* ZyExtraEvolutionDetail::getNodeAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pages->count())) return nullptr;
    return dynamic_cast<ZyEvolutionNode*>(m_pages->objectAtIndex(static_cast<unsigned>(index)));
}

// The pages are already there once create has succeeded, so one pass reaches them; the list is
// also held here for getEvolvePetList.
void ZyExtraEvolutionDetail::setEvolvePetList(ZyPetList* list) {
    m_list = list;
    for (engine::Object* o : *m_pages) static_cast<ZyEvolutionNode*>(o)->setEvolvePetList(list);
}

// Does nothing while the screen has no navigation controller or the controller no bottom bar.
// m_page counts from 0, so the second of three pages reads "2/3".
void ZyExtraEvolutionDetail::showPageNumber() {
    ZyNavigationController* controller = getNavigationController();
    ZyBottomBorder* bar = controller ? controller->getBottomBorder() : nullptr;
    if (!bar) return;
    bar->setFuncButtonTitle(m_returnPage ? std::string("1/1")
                                         : ZySafeFormat("%d/%d", m_page + 1, m_pageCount));
}

void ZyExtraEvolutionDetail::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(zygrowth::disStr(m_returnPage ? kReturnTitle : kTitle));
    if (ZyNavigationController* controller = getNavigationController()) {
        if (ZyBottomBorder* bar = controller->getBottomBorder()) {
            // The bar's function button serves as the page counter here: no callback, disabled,
            // but with its title visible for showPageNumber to fill.
            bar->setFuncButtonCallBack(this, nullptr, nullptr);
            bar->setFuncButtonState(kZyButtonStateDisabled);
            bar->setFuncButtonTitleVisible(true);
        }
    }
    showPageNumber();
    ZyDataManager::sharedInstance()->setClientNoticeData(zygrowth::disStr(kNotice));
    for (engine::Object* o : *m_pages) static_cast<ZyEvolutionNode*>(o)->showWarnings(false);
}

// Keeps the starting point from which turnPage measures the swipe; returning true claims the touch
// so that its end is reported here too.
bool ZyExtraEvolutionDetail::touchBegan(engine::Touch* touch) {
    m_touchStart = touch->getLocation();
    return true;
}

// The pages do not follow the finger; the distance is taken once, when the touch ends.
void ZyExtraEvolutionDetail::touchMoved(engine::Touch* /*touch*/) {}

void ZyExtraEvolutionDetail::touchEnded(engine::Touch* touch) { turnPage(touch); }

// A cancelled touch is judged like a finished one, so a long enough swipe still turns the page
// when it is interrupted.
void ZyExtraEvolutionDetail::touchCancelled(engine::Touch* touch) { turnPage(touch); }

// Turns one page for a horizontal move of more than kSwipe, however long. From x 400 to 300 dx is
// -100 and the next page comes; a move of exactly 50 either way does nothing.
void ZyExtraEvolutionDetail::turnPage(engine::Touch* touch) {
    const float dx = touch->getLocation().x - m_touchStart.x;
    if (dx <= kSwipe && dx >= -kSwipe) return;
    m_page += dx < 0 ? 1 : -1;
    const engine::Point origin = engine::Director::getInstance()->getVisibleOrigin();
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    engine::Point offset;
    // Past the end the index falls back to the last page. With three pages, a swipe on page index
    // 2 gives 3, which returns to 2 with the offset at origin.x minus two widths.
    if (m_page >= m_pageCount) {
        m_page = m_pageCount - 1;
        offset = engine::Point(origin.x - static_cast<float>(m_pageCount - 1) * width, 0);
    } else if (m_page > 0) {
        offset = engine::Point(origin.x - static_cast<float>(m_page) * width, 0);
    } else {
        // Reached for index 0 and for -1 after a swipe back on the first page. The offset keeps
        // the value it was constructed with, and the visible origin is not added.
        m_page = 0;
    }
    // The offset is set even when the index was clamped, which brings the row back to the page it
    // was on.
    if (m_scroll) m_scroll->setContentOffset(offset, true);
    showPageNumber();
}

void ZyExtraEvolutionDetail::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}
