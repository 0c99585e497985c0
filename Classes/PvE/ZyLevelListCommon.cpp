// What the chapter, map and stage lists share.
#include "PvE/ZyLevelListCommon.h"

#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZySprite.h"
#include "Global/UI/ZyTableView.h"
#include "engine/scene/Director.h"

namespace zylevellist {

namespace {
// Turns the player's progress into map and position steps for a track, and builds the table and
// the row that the lists share. A map id picks the track through isBranchMap in both step lookups,
// so a map step and a position step asked for with one id belong together. Row::build has to run
// before showMark and setButtonTouchEvent, which use the pointers it fills.
const char* const kNameFont = "JLinXin.ttf";
const float kNameFontSize = 26;
const float kTableLeft = 15;
const float kTableBottom = 150;
const float kTableHeightLess = 430;

ZyPlayerData* player() { return ZyDataManager::sharedInstance()->getPlayerData(); }
}  // namespace

// The floor itself is still principal: 2000 gives false, 2001 gives true.
bool isBranchMap(int mapId) { return mapId > kBranchMapIdFloor; }

bool isBranchChapter(int chapterId) {
    return chapterId >= kFirstBranchChapter && chapterId <= kLastBranchChapter;
}

int principalMapStep() {
    ZyPlayerData* p = player();
    const int step = p ? p->getPrincipal_LineMapStep() : 0;
    // A new player's step is 0: counted as the first map, the lists open on the first chapter
    // with its first map instead of nothing.
    return step < 1 ? kFirstPrincipalMap : step;
}

int branchMapStep() {
    ZyPlayerData* p = player();
    return p ? p->getBranch_LineMapStep() : 0;
}

// Only the principal step has a floor. With both steps at 0, map 1001 gets 1001, while map 2001
// gets 0 and so counts as not reached.
int mapStepOfTrack(int mapId) { return isBranchMap(mapId) ? branchMapStep() : principalMapStep(); }

int positionStepOfTrack(int mapId) {
    ZyPlayerData* p = player();
    if (!p) return 0;
    return isBranchMap(mapId) ? p->getBranch_LinePositionStep()
                              : p->getPrincipal_LinePositionStep();
}

ZyTableView* createTable(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                         float width) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // In a window 960 high the table is 530 high and ends at y 680, which leaves 280 points above
    // it.
    return ZyTableView::createList(source, delegate,
                                   engine::Size(width, win.height - kTableHeightLess),
                                   engine::Point(kTableLeft, kTableBottom));
}

// Row::build uses the result without a null check, so a missing image must still give a sprite.
ZySprite* picture(const std::string& file) {
    if (ZySprite* s = ZySprite::create(file)) return s;
    return ZySprite::create();
}

void Row::build(engine::Node* cell, const engine::Size& cellSize, float nameX, bool placeholder,
                float marksX) {
    ZySprite* normal = picture("zyactivitybutton_normal.png");
    size = normal->getContentSize();
    button = ZyButton::create(normal, picture("zyactivitybutton_selected.png"), nullptr, nullptr);
    // A drag that starts on a row scrolls the list.
    button->setSwallowTouches(false);
    const engine::Point middle(cellSize.width / 2, cellSize.height / 2);
    button->setPosition(middle);
    cell->addChild(button);
    // In a 640 x 120 cell a 600 x 100 picture has its corner at (20, 10); a name at nameX 100 then
    // stands at (120, 65).
    origin = engine::Point(middle.x - size.width / 2, middle.y - size.height / 2);

    name = ZyLabel::create(placeholder ? "Name" : "", kNameFont, kNameFontSize);
    name->setAnchorPoint(engine::Point(0, 0.5f));
    name->setPosition(origin + engine::Point(nameX, size.height / 2 + 5));
    cell->addChild(name, 1);

    clear = picture("clear.png");
    fresh = picture("new.png");
    // Both marks share one spot, so they stay hidden until showMark turns on exactly one of them.
    for (ZySprite* mark : {clear, fresh}) {
        mark->setAnchorPoint(engine::Point(0, 0.5f));
        mark->setPosition(origin + engine::Point(marksX, size.height / 2 + 35));
        mark->setVisible(false);
        cell->addChild(mark, 1);
    }
}

void Row::showMark(bool cleared) {
    clear->setVisible(cleared);
    fresh->setVisible(!cleared);
}

void Row::setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                              engine::Object* parameter) {
    button->setTouchEventCallBack(target, selector);
    button->setCallbackParamater(parameter);
}

}  // namespace zylevellist
