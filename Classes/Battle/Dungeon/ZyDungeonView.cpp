// The dungeon on screen: the line of enemy nodes and the target lock.
#include "Battle/Dungeon/ZyDungeonView.h"

#include <algorithm>

#include "Global/Data/ZyDungeonFullDataHelper.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

// Shows a dungeon's background, its floor counter and the current floor's enemies in a row. A
// floor arrives through runNextEnemyTeamAnimation: the counter slides by, then nextEnemyTeam swaps
// the nodes, places them with lineOffsets, tells the observer and records the floor in the
// snapshot helper. Taps and deaths come back from the nodes and change the target lock, which the
// model holds as an index, with -1 for none.
ZyDungeonView* ZyDungeonView::create(ZyDungeonModel* model) {
    auto* view = new ZyDungeonView();
    return engine::finishCreate(view, view->initWithModel(model));
}

bool ZyDungeonView::initWithModel(ZyDungeonModel* model) {
    if (!engine::Layer::init() || !model) return false;
    // A plain pointer without a reference: the owner has to keep the model alive as long as the
    // view.
    m_model = model;
    setTouchEnabled(true);
    m_background = ZyDungeonBackGround::create(model->getBackgroundImageID());
    if (!m_background) return false;
    m_background->setAnchorPoint(engine::Point(0, 0));
    m_background->setPosition(ZyGetScreenPoint(0, 0, 0));
    addChild(m_background);
    m_counter = ZyBattleCountInfo::create(static_cast<int>(model->getFloors()->count()));
    if (!m_counter) return false;
    m_counter->setCurrentBattle(0);
    m_counter->setPosition(engine::Point(-400, 150), 0);
    addChild(m_counter, kCounterZOrder);
    return true;
}

void ZyDungeonView::showBattleInfo() {
    // The index counts from 0 and the banner from 1, so index 0 shows as battle 1.
    m_counter->setCurrentBattle(m_model->getCurrentLevelIndex() + 1);
    m_counter->showBattleInfo();
}

void ZyDungeonView::pauseSchedulerAndActions() {
    engine::Layer::pauseSchedulerAndActions();
    m_counter->pauseSchedulerAndActions();
}

void ZyDungeonView::resumeSchedulerAndActions() {
    engine::Layer::resumeSchedulerAndActions();
    m_counter->resumeSchedulerAndActions();
}

// Widths of 180, 180 and 180 sum to 540 and leave 100. Whole 32s of that count 24 each, so the gap
// is 3 * 24 = 72, or 36 per space, and the nodes stand at 14, 230 and 446. The total gap stops at
// 92. A line wider than the area gets no gap and runs over both edges alike: two of 400 stand at
// -80 and 320.
std::vector<int> ZyDungeonView::lineOffsets(const std::vector<int>& widths) {
    int n = static_cast<int>(widths.size());
    int sum = 0;
    for (int w : widths) sum += w;
    int gap = 0;
    if (sum < kAreaWidth && n > 1) gap = std::min((kAreaWidth - sum) / 32 * 24, 92);
    std::vector<int> xs;
    // The gap is spread over the n - 1 spaces between the nodes; with one node it is 0.
    int x = static_cast<int>((kAreaWidth - (sum + gap)) * 0.5f);
    for (int i = 0; i < n; ++i) {
        xs.push_back(x);
        x += widths[i] + (n > 1 ? gap / (n - 1) : 0);
    }
    return xs;
}

ZyEnemyNode* ZyDungeonView::createEnemyNodeForIndex(int index) {
    engine::Array* team = m_model->getCurrentLevelEnemyTeam();
    ZyPetModel* unit = team && index >= 0 && index < static_cast<int>(team->count())
                           ? team->objectAtIndexAs<ZyPetModel>(index)
                           : nullptr;
    if (!ZY_ASSERT(unit)) return nullptr;
    ZyEnemyNode* node = ZyEnemyNode::create(index, unit);
    if (node) node->setObserver(this);
    return node;
}

void ZyDungeonView::nextEnemyTeam() {
    // m_nodes still holds a reference to each node here, so leaving the parent does not destroy it
    // in the middle of the loop.
    for (auto& node : m_nodes) node->removeFromParent();
    m_nodes.clear();
    engine::Array* team = m_model->getCurrentLevelEnemyTeam();
    int count = team ? static_cast<int>(team->count()) : 0;
    ZyDungeonData* dungeon = ZyDataManager::sharedInstance()->getDungeonData();
    // The band is lower than its 413 points by what the window has beyond the board and bar.
    const float lift =
        (engine::Director::getInstance()->getWinSize().height - 549 - 310 + 103) * 0.5f;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        ZyEnemyNode* node = createEnemyNodeForIndex(i);
        // Skipped in m_nodes and widths alike, so the two stay parallel for the placing below. A
        // node's place in m_nodes may then differ from its floor index.
        if (!node) continue;
        if (m_model->isLastLevel() && dungeon)
            node->setTriggerShare(dungeon->getDungeonAdvTrigger(2));
        // Must come before the size is set, since it replaces the node's width with that of its
        // picture. With a window 960 high the lift is 102 and the node 311 high.
        node->showEnemy();
        node->setContentSize(
            engine::Size(static_cast<float>(node->getMonsterWidth()), kAreaHeight - lift));
        // Watching the unit replays its lasting effects: their marks need the node's size.
        node->getPetModel()->setObserver(node);
        addChild(node);
        // Set after showEnemy, so the parts exist and start out invisible with the node.
        node->setOpacity(0);
        node->runAction(engine::FadeIn::create(0.2f));
        m_nodes.push_back(node);
        widths.push_back(node->getMonsterWidth());
    }
    std::vector<int> xs = lineOffsets(widths);
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->setPosition(engine::Point(static_cast<float>(xs[i]), kLineY));
    if (m_observer) m_observer->DungeonView_nextEnemyTeamAppear();
    if (team) {
        ZyDungeonFullDataHelper* snapshot = ZyDungeonFullDataHelper::sharedInstance();
        // Taken after the observer has run, so it holds the HP and waits as that call left them.
        snapshot->recordCurrentLevelEnemyHP(team);
        snapshot->recordCurrentLevelEnemyActionWait(team, false);
    }
}

void ZyDungeonView::runNextEnemyTeamAnimation() {
    showBattleInfo();
    runAction(engine::Sequence::create(
        {engine::Delay::create(kNextTeamDelay),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyDungeonView::nextEnemyTeam))}));
}

ZyEnemyNode* ZyDungeonView::getBattleEnemyNode(int index) const {
    // Compared by the node's own index, because failed nodes leave holes in the list.
    for (const auto& node : m_nodes)
        if (node->getIndex() == index) return node;
    return nullptr;
}

// Tapping the locked enemy frees the lock; tapping another moves it. With 1 locked, a tap on 2
// unmarks 1, marks 2 and stores 2. With -1 stored no old node is found.
void ZyDungeonView::ZyEnemyNode_nodeClicked(ZyEnemyNode* node) {
    int locked = m_model->getLockedTarget();
    if (node->getIndex() == locked) {
        m_model->setLockedTarget(-1);
        node->setSelected(false);
        return;
    }
    if (ZyEnemyNode* old = getBattleEnemyNode(locked)) old->setSelected(false);
    node->setSelected(true);
    m_model->setLockedTarget(node->getIndex());
}

void ZyDungeonView::ZyEnemyNode_nodeDied(ZyEnemyNode* node) {
    // A marked enemy reports its death twice, at once and after its fade. The second report ends
    // here, since the lock has left that index and dead nodes take no taps.
    if (node->getIndex() != m_model->getLockedTarget()) return;
    node->setSelected(false);
    m_model->setLockedTarget(-1);
}
