// The layer that shows the board's stones and takes the player's drag through them.
#include "Battle/Board/ZyStoneMatrix.h"

#include <algorithm>
#include <cmath>

#include "Global/Manager/ZyDataManager.h"
#include "Global/Manager/ZyLayout.h"
#include "Global/Manager/ZySoundManager.h"
#include "Global/Utils/ZyAssert.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/effects/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/scene/TouchDispatcher.h"

namespace {
// Interval for both timers; they subtract the time really passed, so a late tick does not lengthen
// a move.
const float kTick = 0.1f;
// The finger must come closer than this to a neighbour's centre before the stone moves there.
const float kNeighbourReach = 52.0f;
// Both the moment the gauge appears and its full length: with three seconds left it shows 100.
const float kGaugeSeconds = 3.0f;
// Stones lie at the bottom, then the gauge, then the lock's arrows at 10, with the carried copy
// above them all.
const int kCountDownZ = 5;
const int kFloatingZ = 20;

engine::Sprite* frameOrEmpty(const char* name) {
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name)) return sprite;
    return engine::Sprite::create();
}

bool isStoneKind(int type) { return ZyStoneFactory::isShownType(type); }

float distance(const engine::Point& a, const engine::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The sign of the way from one index to the other, used to walk one cell at a time.
int step(int from, int to) { return from < to ? 1 : from > to ? -1 : 0; }
}  // namespace

ZyCountDownAnimate* ZyCountDownAnimate::create() {
    auto* gauge = new ZyCountDownAnimate();
    return engine::finishCreate(gauge, gauge->init());
}

bool ZyCountDownAnimate::init() {
    if (!engine::Node::init()) return false;
    // A bar from the left, centred in its frame when full, shrinking toward its left end.
    engine::Sprite* picture = frameOrEmpty("countdown_bar.png");
    m_bar = engine::ProgressTimer::create(picture);
    m_bar->setType(engine::ProgressTimerType::Bar);
    m_bar->setMidpoint(engine::Point(0, 0.5f));
    m_bar->setBarChangeRate(engine::Point(1, 0));
    m_bar->setAnchorPoint(engine::Point(0, 0.5f));
    // The bar is anchored at its left end, so it moves left by half its width: a picture 200 wide
    // starts at -100.
    m_bar->setPosition(engine::Point(-picture->getContentSize().width / 2, 0));
    m_bar->setPercentage(m_percent);
    addChild(m_bar);
    addChild(frameOrEmpty("countdown_border.png"));
    m_hand1 = frameOrEmpty("count_hand_1.png");
    m_hand2 = frameOrEmpty("count_hand_2.png");
    // Both hands stand on the same spot; showing one at a time makes the hand appear to move.
    for (engine::Sprite* hand : {m_hand1.get(), m_hand2.get()}) {
        hand->setAnchorPoint(engine::Point(0.5f, 0));
        hand->setPosition(engine::Point(0, 5));
        hand->setVisible(false);
        addChild(hand);
    }
    return true;
}

void ZyCountDownAnimate::setProgress(float percent) {
    m_percent = percent;
    m_bar->setPercentage(percent);
}

void ZyCountDownAnimate::setHand1(bool visible) { m_hand1->setVisible(visible); }
void ZyCountDownAnimate::setHand2(bool visible) { m_hand2->setVisible(visible); }
bool ZyCountDownAnimate::isHand1Visible() const { return m_hand1->isVisible(); }
bool ZyCountDownAnimate::isHand2Visible() const { return m_hand2->isVisible(); }

// The grid is stored column after column: with 10 rows, column 2 and row 3 sit at 2 * 10 + 3 = 23.
// It holds its own reference to each stone, besides the one the layer has on its child.
ZyStoneMatrix::ZyStoneMatrix(int columns, int rows, int visibleRows)
    : m_columns(columns),
      m_rows(rows),
      m_visibleRows(visibleRows),
      m_grid(static_cast<std::size_t>(columns * rows), nullptr) {}

ZyStoneMatrix* ZyStoneMatrix::create(int columns, int rows, int visibleRows) {
    auto* matrix = new ZyStoneMatrix(columns, rows, visibleRows);
    return engine::finishCreate(matrix, matrix->init());
}

// Gives back only the grid's references; the layer lets go of its children itself.
ZyStoneMatrix::~ZyStoneMatrix() {
    for (ZyStone* stone : m_grid)
        if (stone) stone->release();
}

bool ZyStoneMatrix::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(600, 500));
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    m_countDown = ZyCountDownAnimate::create();
    m_countDown->setVisible(false);
    addChild(m_countDown, kCountDownZ);
    return true;
}

void ZyStoneMatrix::registerWithTouchDispatcher() {
    // One less than the priority of the swallowing layer around it, so the matrix is offered a
    // touch before that layer takes it.
    int priority = ZyLayout::sharedInstance()->getParentSwallowEventLayerPriority(this) - 1;
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority,
                                                                               true);
}

// Hidden rows count as inside, so callers that mean the visible board also ask isHidden. The pair
// -1, -1 used for no cell fails here.
bool ZyStoneMatrix::inGrid(const ZySearchUnit& unit) const {
    return unit.column >= 0 && unit.column < m_columns && unit.row >= 0 && unit.row < m_rows;
}

// Puts a stone into the cell and takes a reference for the grid. A sprite already there loses only
// the grid's reference and stays on the layer, which is why changeStone empties the cell
// beforehand.
void ZyStoneMatrix::addAndShowStone(ZyStone* stone, int column, int row) {
    ZySearchUnit unit{column, row};
    if (!stone || !inGrid(unit)) return;
    ZyStone*& slot = cell(unit);
    if (slot) slot->release();
    slot = stone;
    stone->retain();
    stone->setPosition(convertIndexToPos(column, row));
    // Stones above the visible board wait unseen and uncoloured; dropStone shows and colours them
    // when they come into view.
    stone->setVisible(!isHidden(row));
    if (!isHidden(row)) stone->setColor(m_color);
    addChild(stone);
}

ZyStone* ZyStoneMatrix::getStone(int column, int row) const {
    ZySearchUnit unit{column, row};
    return inGrid(unit) ? m_grid[column * m_rows + row] : nullptr;
}

// Gives the cell's centre. Row 0 is at the top while y grows upward, so the last row, m_rows - 1,
// has its centre half a cell above the lower edge.
engine::Point ZyStoneMatrix::convertIndexToPos(int column, int row) const {
    return ZyGetScreenPoint(kCellSize * column + kCellSize / 2.0f,
                            kCellSize * (m_rows - row) - kCellSize / 2.0f, 0);
}

// Integer division drops the fraction: a y within the lowest cell gives 0 and so row m_rows - 1,
// one cell higher gives -1 and row m_rows - 2. A point less than a cell left of or below the board
// also rounds to the edge. The result is not checked against the grid.
ZySearchUnit ZyStoneMatrix::convertPosToIndex(const engine::Point& point) const {
    int x = static_cast<int>(point.x);
    int y = static_cast<int>(point.y);
    return ZySearchUnit{x / kCellSize, y / -kCellSize + m_rows - 1};
}

// Marks each coordinate outside the grid with -1 on its own, so callers must test both.
ZySearchUnit ZyStoneMatrix::getStoneUnit(const engine::Point& point) const {
    ZySearchUnit unit = convertPosToIndex(point);
    if (unit.column < 0 || unit.column >= m_columns) unit.column = -1;
    if (unit.row < 0 || unit.row >= m_rows) unit.row = -1;
    return unit;
}

// Looks at the up to eight cells around the unit, diagonals included, and returns the one with the
// nearest centre. With one centre at 30 and another at 45 the first wins; with none closer than 52
// the answer is -1, -1.
ZySearchUnit ZyStoneMatrix::collisionTest(const engine::Point& point,
                                          const ZySearchUnit& unit) const {
    ZySearchUnit best{-1, -1};
    float nearest = kNeighbourReach;
    for (int column = unit.column - 1; column <= unit.column + 1; ++column)
        for (int row = unit.row - 1; row <= unit.row + 1; ++row) {
            ZySearchUnit next{column, row};
            if (!inGrid(next) || (column == unit.column && row == unit.row)) continue;
            float d = distance(point, convertIndexToPos(column, row));
            if (d < nearest) {
                nearest = d;
                best = next;
            }
        }
    return best;
}

// The references move with the pointers, so nothing is retained or released.
void ZyStoneMatrix::swap(const ZySearchUnit& a, const ZySearchUnit& b) {
    std::swap(cell(a), cell(b));
}

// The grid changes before the observer is told, because the controller swaps the model in that
// call and then lights chains through getStone; both must already agree on who stands where. Only
// the slide to the new places takes time.
void ZyStoneMatrix::swapSprite(const ZySearchUnit& a, const ZySearchUnit& b) {
    if (!inGrid(a) || !inGrid(b)) return;
    swap(a, b);
    if (m_observer) m_observer->StoneMatrix_swapStone(a, b);
    if (ZyStone* stone = cell(a))
        stone->moveToWithAnimation(0.13f, convertIndexToPos(a.column, a.row));
    if (ZyStone* stone = cell(b))
        stone->moveToWithAnimation(0.13f, convertIndexToPos(b.column, b.row));
    ZySoundManager::sharedInstance()->playEffect("StoneSwitch.wav");
}

void ZyStoneMatrix::setTimeStop(float seconds) {
    m_timeStopLeft = seconds;
    // Unscheduled first, so a new time stop replaces a running one. Zero or less just ends it,
    // without ending the turn.
    unschedule(static_cast<engine::TickSelector>(&ZyStoneMatrix::timeStopTick));
    if (seconds > 0)
        schedule(static_cast<engine::TickSelector>(&ZyStoneMatrix::timeStopTick), kTick);
}

void ZyStoneMatrix::timeStopTick(float dt) {
    m_timeStopLeft -= dt;
    if (m_timeStopLeft > 0) return;
    // Zeroed before the turn ends, so the next drag gets its countdown again. The turn ends here
    // even when no stone was swapped.
    m_timeStopLeft = 0;
    unschedule(static_cast<engine::TickSelector>(&ZyStoneMatrix::timeStopTick));
    // A drag still held ends here with the turn: its later release and moves reach nothing, so
    // the turn cannot end twice nor the board change under the clear cycle.
    if (m_dragging) endMove(false);
    finishMovement();
}

// Each lock replaces the other kind.
void ZyStoneMatrix::lockStoneMove(const ZySearchUnit& start, const ZySearchUnit& end) {
    m_lockMove = ZySearchLine{start, end};
    // At most one kind of lock is in force: lines that are not empty mean a path, a start column
    // of 0 or more means a single move.
    m_lockLines.clear();
    drawArrows({m_lockMove});
}

void ZyStoneMatrix::lockStoneMove(const std::vector<ZySearchLine>& lines) {
    m_lockLines = lines;
    m_lockMove = ZySearchLine{{-1, -1}, {-1, -1}};
    drawArrows(lines);
}

// The observer hears of the touch even when it is then refused. Refused are a blocked board, a
// second finger during a drag, a start off the lock's first cell, and cells that are hidden, empty
// or outside.
bool ZyStoneMatrix::touchBegan(engine::Touch* touch) {
    if (m_observer) m_observer->StoneMatrix_touchBegan();
    if (m_prevented || m_dragging) return false;
    engine::Point point = convertToNodeSpace(touch->getLocation());
    ZySearchUnit unit = convertPosToIndex(point);
    if (!m_lockLines.empty()) {
        if (!ComparePoint(unit, m_lockLines.front().from)) return false;
    } else if (m_lockMove.from.column >= 0 && !ComparePoint(unit, m_lockMove.from)) {
        return false;
    }
    if (!inGrid(unit) || isHidden(unit.row) || !cell(unit)) return false;
    m_swaps = 0;
    m_lastPoint = point;
    m_current = unit;
    ZyStone* stone = cell(unit);
    // The finger carries a copy while the real stone stays in the grid at half opacity and marks
    // the cell it would land on. Without a copy the touch is refused before the stone is dimmed.
    m_floating = ZyStone::stoneOfType(stone->getStoneType(), stone->isPlus());
    if (!m_floating) return false;
    m_floating->setScale(1.2f);
    m_floating->setPosition(engine::Point(point.x, point.y + 20));
    addChild(m_floating, kFloatingZ);
    stone->setOpacity(128);
    m_dragging = true;
    return true;
}

// Decides whether the stone may go from m_current to next under the lock in force.
bool ZyStoneMatrix::allowedByLocks(const ZySearchUnit& next) const {
    if (!m_lockLines.empty()) {
        for (const ZySearchLine& line : m_lockLines) {
            int left = std::min(line.from.column, line.to.column);
            int right = std::max(line.from.column, line.to.column);
            int top = std::min(line.from.row, line.to.row);
            int bottom = std::max(line.from.row, line.to.row);
            auto inside = [&](const ZySearchUnit& u) {
                return u.column >= left && u.column <= right && u.row >= top && u.row <= bottom;
            };
            // Both cells must lie in the same line's box, so the drag can turn only at a shared
            // corner. With lines from column 1 to 3 in row 5 and then down column 3 to row 7, the
            // diagonal from column 2, row 5 to column 3, row 6 is refused, while going down from
            // column 3, row 5 is allowed.
            if (inside(next) && inside(m_current)) return true;
        }
        return false;
    }
    if (m_lockMove.from.column < 0) return true;
    const ZySearchUnit& a = m_lockMove.from;
    const ZySearchUnit& b = m_lockMove.to;
    // A lock within one row keeps the stone in that row between the two ends. Any other lock
    // counts as vertical and keeps it in the start's column.
    if (a.row == b.row)
        return next.row == a.row && next.column >= std::min(a.column, b.column) &&
               next.column <= std::max(a.column, b.column);
    return next.column == a.column && next.row >= std::min(a.row, b.row) &&
           next.row <= std::max(a.row, b.row);
}

// Moves the copy with the finger, then brings the real stone after it by swaps between cells.
void ZyStoneMatrix::touchMoved(engine::Touch* touch) {
    if (!m_dragging || !m_floating) return;
    engine::Point point = convertToNodeSpace(touch->getLocation());
    engine::Point floating = m_floating->getPosition();
    // Moved by the finger's change rather than set to its place, so the copy keeps its lift of 20
    // above the finger.
    m_floating->setPosition(
        engine::Point(floating.x + point.x - m_lastPoint.x, floating.y + point.y - m_lastPoint.y));
    m_countDown->setPosition(
        engine::Point(m_floating->getPosition().x, m_floating->getPosition().y + 70));
    // Stored before the point is clamped; otherwise the copy would drift from a finger that leaves
    // the board.
    m_lastPoint = point;

    const engine::Size size = getContentSize();
    // The clamped point serves only to find cells. With a height of 500, a finger at y 520
    // searches from 480 and still reaches the top visible row.
    if (point.y > size.height - 20)
        point.y = size.height - 20;
    else if (point.y < 0)
        point.y = 0;
    else if (point.x > size.width)
        point.x = size.width;
    else if (point.x < 0)
        point.x = 0;

    ZySearchUnit next = collisionTest(point, m_current);
    bool locked = !m_lockLines.empty() || m_lockMove.from.column >= 0;
    // Under a lock, a move that reaches no permitted neighbour stops here, so it can neither skip
    // cells nor start the countdown.
    if (locked && (next.column < 0 || !allowedByLocks(next))) return;
    // A fast finger skips cells: the stone catches up along the row, then the column, until
    // one cell remains; the neighbour found before then follows.
    ZySearchUnit under = getStoneUnit(point);
    if (under.column >= 0 && under.row >= 0 && !isHidden(under.row)) {
        // From column 1 with the finger over column 4 the stone hops to 2 and then 3, where the
        // difference is 1. Each hop is a real swap, so the stones passed shift as they would in a
        // slow drag.
        while (std::abs(under.column - m_current.column) > 1) {
            ZySearchUnit hop{m_current.column + step(m_current.column, under.column),
                             m_current.row};
            swapSprite(m_current, hop);
            m_current = hop;
            ++m_swaps;
        }
        while (std::abs(under.row - m_current.row) > 1) {
            ZySearchUnit hop{m_current.column, m_current.row + step(m_current.row, under.row)};
            swapSprite(m_current, hop);
            m_current = hop;
            ++m_swaps;
        }
    }
    // The hops may already have brought the stone to next, and swapping a cell with itself must
    // not count as a move.
    if (next.column >= 0 && !isHidden(next.row) && !ComparePoint(next, m_current)) {
        swapSprite(m_current, next);
        m_current = next;
        ++m_swaps;
    }
    // The time runs from the first movement, not from the touch, and m_counting keeps later
    // movements from starting it again. During a time stop no countdown begins.
    if (!m_counting && m_timeStopLeft <= 0) {
        ZyUserSettingData* settings = ZyDataManager::sharedInstance()->getUserSettingData();
        m_countDownLeft = settings->getBaseMoveTime() + settings->getMoveTimeBonus();
        m_counting = true;
        schedule(static_cast<engine::TickSelector>(&ZyStoneMatrix::countDownTick), kTick);
    }
}

void ZyStoneMatrix::countDownTick(float dt) {
    m_countDownLeft -= dt;
    if (m_countDownLeft <= kGaugeSeconds) {
        m_countDown->setVisible(true);
        // Cut to whole percent: 1.5 s left gives 50, 2 s left gives 66.
        m_countDown->setProgress(
            static_cast<float>(static_cast<int>(m_countDownLeft / kGaugeSeconds * 100)));
        // Looks at the tenths of a second left: 2.75 s gives 27 and digit 7, so the first hand
        // shows; 2.25 s gives digit 2 and the second. The hands change about every half second.
        bool firstHand = static_cast<int>(m_countDownLeft * 10) % 10 > 4;
        m_countDown->setHand1(firstHand);
        m_countDown->setHand2(!firstHand);
    }
    if (m_countDownLeft > 0) return;
    ZySoundManager::sharedInstance()->playEffect("TimeOut.wav");
    // Running out of time counts as a release. The finger's own release later finds m_dragging
    // false and does nothing.
    endMove(true);
}

void ZyStoneMatrix::stopCountDown() {
    m_counting = false;
    unschedule(static_cast<engine::TickSelector>(&ZyStoneMatrix::countDownTick));
    m_countDown->setVisible(false);
}

void ZyStoneMatrix::touchEnded(engine::Touch*) {
    if (m_dragging) endMove(true);
}

void ZyStoneMatrix::touchCancelled(engine::Touch*) {
    // A cancelled touch ends the move like a release: the swaps already made stand and can end the
    // turn.
    if (m_dragging) endMove(true);
}

// Common end of every drag. With report false, as from timeStopTick, the locks are not judged and
// no turn ends here, since the caller ends it.
void ZyStoneMatrix::endMove(bool report) {
    m_dragging = false;
    if (m_floating) {
        // The copy goes back to the cache, so drags do not drain it.
        m_floating->setScale(1.0f);
        // The scale is put back first, because the cache may hand this sprite out again as an
        // ordinary stone.
        m_floating->clearStone();
        m_floating = nullptr;
    }
    // Done before the locks are judged: a failed lock replaces the sprites with new ones that fade
    // in, and these must not be set to full opacity.
    if (ZyStone* stone = inGrid(m_current) ? cell(m_current) : nullptr) stone->setOpacity(255);
    bool lockFailed = false;
    if (report) {
        if (m_lockMove.from.column >= 0) {
            // The stone must rest exactly on the lock's end. Success lifts the lock and its
            // arrows; failure keeps both, so the player can try again.
            if (!ComparePoint(m_current, m_lockMove.to)) {
                lockFailed = true;
            } else {
                m_lockMove = ZySearchLine{{-1, -1}, {-1, -1}};
                removeArrows();
            }
        } else if (!m_lockLines.empty()) {
            // A path is judged by the end of its last line alone; its course was already held by
            // allowedByLocks during the drag.
            if (!ComparePoint(m_current, m_lockLines.back().to)) {
                lockFailed = true;
            } else {
                removeArrows();
                m_lockLines.clear();
            }
        }
        // This call puts the saved board back, model and sprites, before the drag's state is
        // reset.
        if (lockFailed && m_observer) m_observer->StoneMatrix_lockMoveError();
    }
    // Worked out before m_swaps is zeroed. A tap, a failed lock and a release during a time stop
    // do not end the turn; for the last, timeStopTick does it later.
    bool turnEnds = report && !lockFailed && m_swaps > 0 && m_timeStopLeft <= 0;
    m_current = ZySearchUnit{-1, -1};
    m_swaps = 0;
    stopCountDown();
    // Comes last because it leads straight into the clear cycle, which should find no drag and no
    // countdown left over.
    if (turnEnds) finishMovement();
}

// The turn is marked only when it really ends: a tap or a move without a swap leaves the board
// open and the auto switch free.
void ZyStoneMatrix::finishMovement() {
    // The turn's start is told first, so listeners hear of it before the clearing begins.
    if (m_observer) m_observer->StoneMatrix_turnBegins();
    if (m_observer) m_observer->StoneMatrix_finishMovement();
}

// Sets the glow of the stones in the visible rows on or off according to whether a chain holds
// their cell, so a stone that a swap took out of its chain goes dark again. An empty array turns
// the glow off.
void ZyStoneMatrix::lightningChain(engine::Array* chains) {
    if (!ZY_ASSERT(chains)) return;
    for (int row = m_rows - m_visibleRows; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            ZyStone* stone = getStone(column, row);
            if (!stone) return;
            bool lit = false;
            for (engine::Object* object : *chains) {
                auto* chain = dynamic_cast<ZyStoneChain*>(object);
                if (chain && chain->findUnix(ZySearchUnit{column, row})) lit = true;
            }
            stone->setLightningEffect(lit);
        }
}

void ZyStoneMatrix::clearChain(ZyStoneChain* chain) {
    if (!ZY_ASSERT(chain)) return;
    for (const ZySearchUnit& unit : chain->getAllStones()) {
        if (!inGrid(unit)) continue;
        // A reference into the grid, so the null below really empties the cell. A cell listed
        // twice is skipped the second time.
        ZyStone*& stone = cell(unit);
        if (!stone) continue;
        stone->clearStoneWithAnmation();
        // Only the grid's reference goes; the layer still holds the sprite as its child while it
        // plays its clearing.
        stone->release();
        stone = nullptr;
    }
    // Runs on the layer, not on a stone, so the notice comes even if the chain had no sprites
    // left. The controller waits for it before clearing the next chain.
    runAction(engine::Sequence::create(
        {engine::Delay::create(0.38f),
         engine::CallFunction::create(
             this, static_cast<engine::VoidSelector>(&ZyStoneMatrix::finishClearChain))}));
}

void ZyStoneMatrix::finishClearChain() {
    if (m_observer) m_observer->StoneMatrix_finishClearOneChain();
}

// The grid changes at once and only the sprite takes 0.3 s to arrive. A length of zero or less, an
// empty cell or a target outside the grid leaves things as they are.
void ZyStoneMatrix::dropStone(const ZySearchUnit& unit, int length) {
    if (length <= 0 || !inGrid(unit) || !cell(unit)) return;
    ZySearchUnit target{unit.column, unit.row + length};
    if (!inGrid(target)) return;
    ZyStone* stone = cell(unit);
    // What stood in the target goes to the old cell; in the bottom-up order of dropStonesInView
    // this is null, so the old cell becomes empty for the stone above.
    cell(unit) = cell(target);
    cell(target) = stone;
    // A stone coming down from the hidden rows is seen for the first time here and takes the
    // colour set meanwhile.
    if (!isHidden(target.row)) {
        stone->setVisible(true);
        stone->setColor(m_color);
    }
    stone->runAction(engine::Ease::create(
        engine::EaseKind::SineOut,
        engine::MoveTo::create(0.3f, convertIndexToPos(target.column, target.row))));
}

void ZyStoneMatrix::changeStone(const ZySearchUnit& unit, int type) {
    if (!inGrid(unit)) return;
    ZyStone*& slot = cell(unit);
    if (slot) {
        // The old sprite fades out as a child of the layer while the cell is already free for the
        // new one.
        slot->fadeAndRemove();
        slot->release();
        slot = nullptr;
    }
    // An empty cell (-1) or a value that names no kind leaves the cell without a sprite.
    if (!isStoneKind(type)) return;
    // The new stone carries no plus mark, whatever the old one had.
    ZyStone* fresh = ZyStone::stoneOfType(type, false);
    addAndShowStone(fresh, unit.column, unit.row);
    fresh->setOpacity(0);
    fresh->getImage()->runAction(engine::FadeIn::create(0.5f));
}

void ZyStoneMatrix::markPlus(const ZySearchUnit& unit) {
    if (ZyStone* stone = inGrid(unit) ? cell(unit) : nullptr) stone->markPlus();
}

// The model's notice of a refilled cell. The stone appears at its place without a fall, unseen if
// the row is hidden.
void ZyStoneMatrix::StoneBoardModel_generateNewStone(int column, int row, int type) {
    if (!isStoneKind(type)) return;
    addAndShowStone(ZyStone::stoneOfType(type, false), column, row);
}

// Remembers the colour and applies it to the visible rows only; stones above get it from dropStone
// as they come into view.
void ZyStoneMatrix::setColor(const engine::Color3& color) {
    m_color = color;
    for (int row = m_rows - m_visibleRows; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (ZyStone* stone = getStone(column, row)) stone->setColor(color);
}

namespace {
enum ArrowDirection { kArrowUp, kArrowDown, kArrowLeft, kArrowRight };

// Rows grow downward, so a larger row means down. Rows are tested before columns: a slanted line
// counts as vertical, and one without length as up.
ArrowDirection directionOf(const ZySearchLine& line) {
    if (line.to.row > line.from.row) return kArrowDown;
    if (line.to.row < line.from.row) return kArrowUp;
    if (line.to.column < line.from.column) return kArrowLeft;
    if (line.to.column > line.from.column) return kArrowRight;
    return kArrowUp;
}

// The pictures point left when unturned, so a quarter turn clockwise, 90, makes them point up.
float rotationOf(ArrowDirection direction) {
    switch (direction) {
    case kArrowUp: return 90;
    case kArrowDown: return -90;
    case kArrowLeft: return 0;
    default: return 180;
    }
}

struct Corner {
    ArrowDirection previous;
    ArrowDirection current;
    const char* frame;
    float rotation;
};

// Which picture and turn join two lines, looked up by the way in and the way out. Right and then
// down uses the second picture turned by 180. Lines that run on straight or double back have no
// entry and get no corner.
const Corner kCorners[] = {
    {kArrowLeft, kArrowUp, "stoneboard_arrow_turning2.png", 0},
    {kArrowRight, kArrowUp, "stoneboard_arrow_turning1.png", 90},
    {kArrowLeft, kArrowDown, "stoneboard_arrow_turning1.png", -90},
    {kArrowRight, kArrowDown, "stoneboard_arrow_turning2.png", 180},
    {kArrowUp, kArrowLeft, "stoneboard_arrow_turning1.png", 0},
    {kArrowDown, kArrowLeft, "stoneboard_arrow_turning2.png", -90},
    {kArrowUp, kArrowRight, "stoneboard_arrow_turning2.png", 90},
    {kArrowDown, kArrowRight, "stoneboard_arrow_turning1.png", 180},
};

engine::ProgressTimer* arrowBar(const char* frame) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(frameOrEmpty(frame));
    bar->setType(engine::ProgressTimerType::Bar);
    bar->setMidpoint(engine::Point(0, 0.5f));
    bar->setBarChangeRate(engine::Point(1, 0));
    bar->setPercentage(95);
    bar->setReverseDirection(true);
    // Hidden until its action shows it, so that later parts of a path do not appear before their
    // turn.
    bar->setVisible(false);
    return bar;
}
}  // namespace

// Uses the recorded tags, so the stones and the gauge on the same layer stay untouched.
void ZyStoneMatrix::removeArrows() {
    for (int tag : m_arrowTags) removeChildByTag(tag);
    m_arrowTags.clear();
}

// Replaces the old arrows with a looping drawing of the path, one body for each line, a corner
// where the path turns and a head on the last line.
void ZyStoneMatrix::drawArrows(const std::vector<ZySearchLine>& lines) {
    removeArrows();
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        const ZySearchLine& line = lines[static_cast<std::size_t>(i)];
        const ArrowDirection direction = directionOf(line);
        // Each line starts 0.15 s after the one before, which is just how long a body takes to
        // grow, so the path seems drawn in one stroke.
        const float delay = static_cast<float>(i) * 0.15f;
        engine::Point from = convertIndexToPos(line.from.column, line.from.row);
        engine::Point to = convertIndexToPos(line.to.column, line.to.row);
        const bool last = i == n - 1;

        engine::ProgressTimer* head = nullptr;
        float headWidth = 0;
        if (last) {
            head = arrowBar("stoneboard_arrow1.png");
            headWidth = head->getContentSize().width;
            // The tip is pulled back by 2 from the target's centre, toward the start of the line.
            engine::Point shifted = to;
            switch (direction) {
            case kArrowUp: shifted.y -= 2; break;
            case kArrowDown: shifted.y += 2; break;
            case kArrowLeft: shifted.x += 2; break;
            case kArrowRight: shifted.x -= 2; break;
            }
            head->setAnchorPoint(engine::Point(0, 0.5f));
            head->setPosition(shifted);
            head->setRotation(rotationOf(direction));
            // One round lasts 1.75 s for head, body and corner alike: for the head 0.15 + delay,
            // 0.1, 1.3 - delay and 0.2. This keeps them in step over many rounds, as long as delay
            // is at most 1.3 s; past that the pause is held at zero.
            head->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::Delay::create(delay + 0.15f), engine::Show::create(),
                 engine::ProgressFromTo::create(0.1f, 100, 0),
                 engine::Delay::create(std::max(0.0f, 1.4f - delay - 0.1f)), engine::Hide::create(),
                 engine::Delay::create(0.2f)})));
            // Heads take even tags from 100, bodies odd ones from 101 and corners even ones from
            // 202. Two lines use 101 and 103 for bodies, 102 for the head and 202 for the corner.
            addChild(head, 10, 100 + 2 * i);
            m_arrowTags.push_back(100 + 2 * i);
        }

        engine::ProgressTimer* body = arrowBar("stoneboard_arrow2.png");
        // Anchored at its right end and pointing left when unturned, the body stretches from the
        // start toward the target after rotation.
        body->setAnchorPoint(engine::Point(1, 0.5f));
        body->setPosition(from);
        body->setRotation(rotationOf(direction));
        float bodyWidth = body->getContentSize().width;
        // The last body stops short by the head's width so the two meet. A distance of 300 with a
        // head of 40 and a picture 130 wide gives a scale of 260 / 130 = 2; a head longer than the
        // line gives 0.
        float reach = std::hypot(to.x - from.x, to.y - from.y) - headWidth;
        if (bodyWidth > 0) body->setScaleX(std::max(0.0f, reach) / bodyWidth);
        body->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::Delay::create(delay), engine::Show::create(),
                                      engine::ProgressFromTo::create(0.15f, 100, 0),
                                      engine::Delay::create(std::max(0.0f, 1.4f - delay)),
                                      engine::Hide::create(), engine::Delay::create(0.2f)})));
        addChild(body, 10, 101 + 2 * i);
        m_arrowTags.push_back(101 + 2 * i);

        // The first line has nothing before it to join.
        if (i == 0) continue;
        const ArrowDirection previous = directionOf(lines[static_cast<std::size_t>(i - 1)]);
        for (const Corner& corner : kCorners) {
            if (corner.previous != previous || corner.current != direction) continue;
            engine::Sprite* sprite = frameOrEmpty(corner.frame);
            // The corner sits on the line's start, where the line before is expected to end.
            sprite->setPosition(from);
            sprite->setRotation(corner.rotation);
            sprite->setVisible(false);
            sprite->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::Delay::create(delay), engine::Show::create(),
                                          engine::Delay::create(std::max(0.0f, 1.55f - delay)),
                                          engine::Hide::create(), engine::Delay::create(0.2f)})));
            addChild(sprite, 10, 200 + 2 * i);
            m_arrowTags.push_back(200 + 2 * i);
        }
    }
}
