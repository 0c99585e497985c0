// The sort pop-up.
#include "Pets/ZyPetSortPop.h"

#include "Global/Data/CGameData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyBoard.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZySprite.h"
#include "Global/Utils/ZyAssert.h"
#include "Pets/ZyAllPetList.h"

namespace {
const int kPetOrders = 8;
const int kFriendOrders = 6;
const int kOrderNamesFirst = 124;

// The image file, or an empty sprite, so that the layer is always whole.
ZySprite* picture(const std::string& name) {
    if (ZySprite* s = ZySprite::create(name)) return s;
    return ZySprite::create();
}
}  // namespace

zypetSortPop* zypetSortPop::create(ZyAllPetList* grid) {
    auto* pop = new zypetSortPop();
    return engine::finishCreate(pop, pop->initWithPetList(grid));
}

zypetSortPop* zypetSortPop::create(engine::TableView* table, int mode) {
    auto* pop = new zypetSortPop();
    return engine::finishCreate(pop, pop->initWithTableView(table, mode));
}

bool zypetSortPop::initWithPetList(ZyAllPetList* grid) {
    if (!ZyLayer::init() || !grid) return false;
    m_grid = grid;
    m_mode = kZySortListPets;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool zypetSortPop::initWithTableView(engine::TableView* table, int mode) {
    if (!ZyLayer::init() || (mode != kZySortListHelpers && mode != kZySortListFriends))
        return false;
    m_table = table;
    m_mode = mode;
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

bool zypetSortPop::touchBegan(engine::Touch* /*touch*/) { return true; }

void zypetSortPop::setSortButtons() {
    m_title = picture("sort_label.png");
    m_title->setPosition(engine::Point(0, 170), kZyAlignmentCenter);
    addChild(m_title, 3);
    if (ZyBoard* board =
            ZyBoard::createWithBackground("choseborder1.png", engine::Size(650, 560))) {
        board->setPosition(engine::Point(-325, -320), kZyAlignmentCenter);
        addChild(board, 2);
    }
    const bool pets = m_mode == kZySortListPets;
    const int count = pets ? kPetOrders : kFriendOrders;
    for (int i = 0; i < count; ++i) {
        ZyButton* button = ZyButton::create(
            picture("zysortbutton_normal-139x36.png"), picture("zysortbutton_selected-139x36.png"),
            this, engine::selector<engine::ObjectSelector>(&zypetSortPop::sortSelectButtonCallback),
            kButtonPriorityOffset);
        if (!button) continue;
        button->setScale(0.9f);
        button->setPosition(
            engine::Point(130.0f + static_cast<float>(i % 3) * 180, 50.0f - (i / 3) * 100.0f),
            kZyAlignmentLeft);
        const int order = pets ? i : changeToFriendSortType(i);
        button->setButtonBMLabelString(
            CGameData::sharedInstance()->GetDisStr(kOrderNamesFirst + order), engine::Point());
        addChild(button, 4, kFirstButtonTag + i);
    }
}

int zypetSortPop::changeToFriendSortType(int button) {
    static const int kTypes[kFriendOrders] = {1, 3, 4, 5, 6, 7};
    return button >= 0 && button < kFriendOrders ? kTypes[button] : -1;
}

void zypetSortPop::sortSelectButtonCallback(engine::Object* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // The pop-up closes itself from its parent: keep it until the end of this call.
    engine::RefPtr<zypetSortPop> keep(this);
    const int order = button->getTag() - kFirstButtonTag;
    ZyDataManager* data = ZyDataManager::sharedInstance();
    if (m_mode == kZySortListPets) {
        if (m_grid && order != data->getPlayerAllPetsDataSortType()) {
            m_grid->setSortType(order);
            const int kind = m_grid->getContentType();
            data->setPlayerAllPetsDataSortType(order, kind == kPetListTeamSlot,
                                               kind == kPetListPets);
            m_grid->reloadPetsList();
        }
    } else if (auto* list = dynamic_cast<ZySortableList*>(getParent())) {
        const int type = changeToFriendSortType(order);
        if (engine::Array* entries = list->getSortableEntries()) data->heapSortData(entries, type);
        list->sortableListSorted(type);
    } else {
        ZY_ASSERT_FAIL();
    }
    close();
}

void zypetSortPop::Button2Callback(engine::Object* sender) {
    if (auto* node = dynamic_cast<engine::Node*>(sender)) node->removeFromParent();
}

void zypetSortPop::close() {
    if (engine::Node* parent = getParent()) parent->removeChildByTag(kPopupTag, true);
}
