// The board's controller: the clear cycle after each move, board skills and the tutorial's locks.
#include "Battle/Board/ZyStoneBoardController.h"

#include <string>

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Manager/ZyTutorialManager.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"

namespace {
// Inclusive: at step 308 getView still looks for a fixed table, from step 309 on it goes straight
// to initBoard.
const int kLastFixedBoardStep = 308;
// Only told to the observer; the pauses of the cycle itself come from actions in the view and the
// matrix.
const float kCycleDuration = 0.5f;
}  // namespace

ZyStoneBoardController* ZyStoneBoardController::create() {
    auto* controller = new ZyStoneBoardController();
    return engine::finishCreate(controller, controller->init());
}

// m_model is null when getView never ran. The matrix is taken off the model here because the
// RefPtr members let go of both only after this body ends.
ZyStoneBoardController::~ZyStoneBoardController() {
    if (m_model) m_model->setObserver(nullptr);
    ZyStoneFactory::purgeInstance();
}

// The order is fixed: the model must be filled before buildMatrix, which reads each cell back
// through StoneBoardView_stoneForIndex, and the matrix can observe the model only once buildMatrix
// has made it. A method that calls getBoardView first can therefore use m_model afterwards.
engine::Node* ZyStoneBoardController::getView() {
    if (m_view) return m_view;
    ZyStoneFactory::sharedInstance();
    m_model = ZyStoneBoardModel::create(ZyDataManager::sharedInstance()->getDungeonData());
    ZyStoneBoardModel::Table table = nullptr;
    if (ZyTutorialManager::sharedInstance()->getCurrentStep() <= kLastFixedBoardStep) {
        ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
        ZyPetData* leader = player ? player->getTeamLeader() : nullptr;
        if (leader) table = ZyStoneBoardModel::tutorialTableForElement(leader->getPetProperty());
    }
    // With no team leader, or no table for the leader's element, table is still null and even a
    // tutorial board comes from initBoard.
    if (table)
        m_model->initWithTable(table);
    else
        m_model->initBoard();
    m_view = ZyStoneBoardView::create(this);
    m_view->buildMatrix();
    m_model->setObserver(m_view->getMatrix());
    return m_view;
}

void ZyStoneBoardController::setStoneBoardReady() { getBoardView()->setBoardDark(false); }

// The caller's wish is kept apart from the cycle's own block. A false given during a cycle leaves
// the matrix blocked until StoneBoardView_finishClearOperation applies m_prevented.
void ZyStoneBoardController::setPreventStoneMove(bool prevent) {
    m_prevented = prevent;
    getBoardView()->getMatrix()->setPreventStoneMove(prevent || m_clearing);
}

void ZyStoneBoardController::saveBoard() { m_model->copyStoneBoard(m_saved); }

// The lock goes first because getBoardView builds the board that saveBoard copies. The copy is
// what StoneBoardView_lockMoveError puts back after a failed drag.
void ZyStoneBoardController::lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end) {
    getBoardView()->getMatrix()->lockStoneMove(start, end);
    saveBoard();
}

void ZyStoneBoardController::lockStoneMove(const std::vector<ZySearchLine>& lines) {
    getBoardView()->getMatrix()->lockStoneMove(lines);
    saveBoard();
}

// Does not build the board: before the first getView the answer is false.
bool ZyStoneBoardController::haveStone(int type) const {
    return m_model && !m_model->findStones(type, false).empty();
}

void ZyStoneBoardController::changeStoneBoard(int from, int to) {
    // A skill record naming no kind (-2 for a value outside the elements) changes nothing, instead
    // of leaving stones that neither show, clear nor refill.
    bool target =
        to == kStoneTypeEmpty || to == kStoneTypeUnmatched || (to >= 0 && to <= kStoneTypeLastKind);
    if (!target) return;
    ZyStoneBoardView* view = getBoardView();
    for (const ZySearchUnit& cell : m_model->findStones(from, false)) {
        // Drawn inside the loop, so each cell gets its own stone rather than one kind for all.
        int type = to == kStoneTypeEmpty ? ZyStoneBoardModel::drawStone(m_model->getDungeon()) : to;
        m_model->changeStone(cell, type);
        view->changeStone(cell, type);
    }
    // Any other change starts no cycle; chains it forms wait for the next search.
    if (from != kStoneTypeAll || to != kStoneTypeEmpty) return;
    m_refresh = true;
    // The board stays blocked from here to the refresh cycle's end: a drag meanwhile would start
    // a second cycle over the running one's chains.
    m_clearing = true;
    view->getMatrix()->setPreventStoneMove(true);
    // Half a second is also how long the matrix fades a changed stone in, so the search starts
    // once the new stones are fully shown.
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.5f),
         engine::CallFunction::create(this, static_cast<engine::VoidSelector>(
                                                &ZyStoneBoardController::findAndClearChain))}));
}

void ZyStoneBoardController::markStonePlus(int type) {
    ZyStoneBoardView* view = getBoardView();
    for (const ZySearchUnit& cell : m_model->findStones(type, false)) {
        m_model->markPlus(cell, true);
        view->markPlus(cell);
    }
}

// Combo 14 gives 13 % 14 + 1 = 14 and combo 15 gives 14 % 14 + 1 = 1; zero or a negative count
// plays the first sound.
void ZyStoneBoardController::playClearSoundEffect(int combo) {
    // The sounds run 1..14 and start again: the 14th combo taken modulo 14 would ask for a
    // "Combo0.wav" that the battle's sound set does not hold.
    int number = combo > 0 ? (combo - 1) % 14 + 1 : 1;
    ZySoundManager::sharedInstance()->playEffect("Combo" + std::to_string(number) + ".wav");
}

// Blocks the matrix directly and leaves m_prevented alone, so the caller's wish survives the
// cycle.
void ZyStoneBoardController::startClearing() {
    m_clearing = true;
    getBoardView()->getMatrix()->setPreventStoneMove(true);
}

void ZyStoneBoardController::findAndClearChain() {
    m_chains = m_model->findAllChains(false);
    m_nextChain = 0;
    if (m_refresh) ++m_refreshSearches;
    clearNextChain();
}

// Clears one chain per call and returns; the matrix's delayed notice comes back through
// StoneBoardView_finishClearOneChain and calls this again. After the last chain the stones drop
// and a new search follows. A search that finds nothing ends the cycle with the combo count.
void ZyStoneBoardController::clearNextChain() {
    ZyStoneBoardView* view = getBoardView();
    if (m_chains && m_chains->count() > 0 && m_nextChain < m_chains->count()) {
        engine::RefPtr<ZyStoneChain> chain = m_chains->objectAtIndexAs<ZyStoneChain>(m_nextChain++);
        // The plus marks are counted before clearChain changes these cells in the model.
        int plus = m_model->getPlusCount(chain);
        std::vector<engine::Point> centres;
        for (const ZySearchUnit& cell : chain->getAllStones())
            centres.push_back(view->getMatrix()->convertIndexToPos(cell.column, cell.row));
        m_model->clearChain(chain);
        ++m_combo;
        playClearSoundEffect(m_combo);
        if (m_observer)
            m_observer->StoneBoardController_clearOneChain(centres, plus, chain->getStoneType(),
                                                           kCycleDuration);
        // The view gets both pointers or neither, since a multiplier needs the effects and the
        // team together.
        view->clearChainInView(chain, m_effects && m_team ? m_effects : nullptr,
                               m_effects && m_team ? m_team : nullptr);
        return;
    }
    bool found = m_chains && m_chains->count() > 0;
    m_chains = nullptr;
    if (found) {
        // The lengths must be worked out first: dropStonesInView reads them back cell by cell.
        m_model->caculateDropLength();
        view->dropStonesInView();
        return;
    }
    // Returns at once while the labels still play, so m_clearing stays true until
    // StoneBoardView_finishClearOperation.
    view->handleCombols();
    view->setBoardDark(true);
    m_model->recordMatrix();
}

ZyStone* ZyStoneBoardController::StoneBoardView_stoneForIndex(int column, int row) {
    int type = m_model->getStoneType(column, row);
    return ZyStoneFactory::isShownType(type) ? ZyStone::stoneOfType(type, false) : nullptr;
}

int ZyStoneBoardController::StoneBoardView_dropLengthForIndex(int column, int row) {
    ZyStoneModel* stone = m_model->getStone(column, row);
    return stone ? stone->getDropLength() : 0;
}

ZyStoneModel* ZyStoneBoardController::StoneBoardView_stoneModelForIndex(int column, int row) {
    return m_model->getStone(column, row);
}

void ZyStoneBoardController::StoneBoardView_swapStone(const ZySearchUnit& a,
                                                      const ZySearchUnit& b) {
    m_model->swapStone(a, b);
    engine::Array* chains = m_model->findAllChains(false);
    // The sound marks a rise only: going from one ready chain to two plays it, falling back to one
    // is silent.
    if (static_cast<int>(chains->count()) > m_ready)
        ZySoundManager::sharedInstance()->playEffect("StoneReady.wav");
    getBoardView()->lightningChain(chains);
    m_ready = static_cast<int>(chains->count());
}

void ZyStoneBoardController::StoneBoardView_finishMovement() {
    // A move's end while a cycle runs (a time stop's end racing a release) starts nothing.
    if (m_clearing) return;
    startClearing();
    m_combo = 0;
    if (m_observer) m_observer->StoneBoardController_beginClear();
    findAndClearChain();
}

void ZyStoneBoardController::StoneBoardView_finishClearOneChain() { clearNextChain(); }

void ZyStoneBoardController::StoneBoardView_lockMoveError() {
    // The model goes back first, because the loop below reads the types from it. Visible rows are
    // enough, as a drag never enters a hidden one.
    m_model->revertStoneBoard(m_saved);
    // The stones put back show no highlight, so the next drag counts its chains afresh.
    m_ready = 0;
    ZyStoneBoardView* view = getBoardView();
    for (int row = kBoardFirstVisibleRow; row < kBoardRows; ++row)
        for (int column = 0; column < kBoardColumns; ++column)
            view->changeStone(ZySearchUnit{column, row}, m_model->getStoneType(column, row));
}

// The sprites have already fallen; the model now follows, fills the gaps and is searched again,
// which is how falling stones add combos to the same cycle.
void ZyStoneBoardController::StoneBoardView_finishDropStones() {
    m_model->dropStones();
    m_model->generateNewStoneForCleared();
    findAndClearChain();
}

void ZyStoneBoardController::StoneBoardView_ClearOneCombol() {
    if (m_observer) m_observer->StoneBoardController_calculateOneCombo(kCycleDuration);
    ZySoundManager::sharedInstance()->playEffect("NumJump.wav");
}

void ZyStoneBoardController::StoneBoardView_finishClearOperation() {
    // Lowered before the observer is told, so a setPreventStoneMove call made from that notice
    // takes effect at once.
    m_clearing = false;
    getBoardView()->getMatrix()->setPreventStoneMove(m_prevented);
    if (m_observer) m_observer->StoneBoardController_finishClear(kCycleDuration);
    m_ready = 0;
}
