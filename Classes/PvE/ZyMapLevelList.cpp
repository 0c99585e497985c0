// The chapter list and its rows.
#include "PvE/ZyMapLevelList.h"

#include "Global/Data/CGameData.h"
#include "Global/Data/ZyPlayerData.h"
#include "Global/Manager/SceneManager.h"
#include "Global/Manager/ZyDataManager.h"
#include "Global/UI/ZyButton.h"
#include "Global/UI/ZyLabel.h"
#include "Global/UI/ZyNavigationController.h"
#include "Global/Utils/ZyAssert.h"
#include "PvE/ZyFirstLevelList.h"
#include "PvE/ZyLevel.h"
#include "PvE/ZyMapInfoHelper.h"

namespace {
// Lists the chapters open to the player and pushes a chapter's maps when its row is tapped. The
// list picks its chapters from the map cache before it makes the table, and the data source
// methods then serve rows from that array. While picking, it writes the name and the new flag into
// the chapter records, where the rows read them back. A row's button carries the chapter record as
// its parameter, which the callback turns into the next list.
const int kTitleText = 609;
// Start value in the search for a chapter's lowest map id; it has to lie above the ids in use, or
// the lowest id would come out wrong.
const int kNoMapId = 100000;
const float kNameX = 100;
const float kMarksX = 90;
}  // namespace

// ZyMapLevelListCell

ZyMapLevelListCell* ZyMapLevelListCell::create() {
    auto* cell = new ZyMapLevelListCell();
    return engine::finishCreate(cell, cell->init());
}

bool ZyMapLevelListCell::init() {
    if (!engine::TableViewCell::init()) return false;
    const engine::Size size(ZyMapLevelList::kCellWidth, ZyMapLevelList::kCellHeight);
    setContentSize(size);
    m_row.build(this, size, kNameX, false, kMarksX);
    return true;
}

void ZyMapLevelListCell::setButtonTouchEvent(engine::Object* target,
                                             engine::ObjectSelector selector,
                                             engine::Object* parameter) {
    m_row.setButtonTouchEvent(target, selector, parameter);
}

void ZyMapLevelListCell::setActivityData(ZyLevelData* chapter) {
    if (!ZY_ASSERT(chapter)) return;
    // The button does not hold its parameter, so this reference keeps the chapter alive for it
    // even when a new read of the cache drops the record.
    m_chapter = chapter;
    engine::String* name = chapter->getLevelName();
    m_row.name->setString(name ? name->getString() : std::string());
}

void ZyMapLevelListCell::setActivityPassed(bool passed) { m_row.showMark(passed); }

// ZyMapLevelList

ZyMapLevelList* ZyMapLevelList::create() {
    auto* list = new ZyMapLevelList();
    return engine::finishCreate(list, list->init());
}

bool ZyMapLevelList::init() {
    if (!ZyLayer::init()) return false;
    // Runs ahead of the table's creation so that the chapters are in place when the table asks for
    // its rows.
    listChapters();
    m_table = zylevellist::createTable(this, this, kCellWidth);
    if (!m_table) return false;
    addChild(m_table);
    return true;
}

// Walks the chapters by ascending id and puts each one it keeps at the front, so 1, 2, 3 are
// listed as 3, 2, 1, and open branch chapters stand above chapters 1 to 6.
void ZyMapLevelList::listChapters() {
    m_chapters->removeAllObjects();
    const ZyMapInfoHelper::ChapterMap* chapters =
        ZyMapInfoHelper::sharedInstance()->readAllMapInfo();
    if (!chapters) return;
    const int step = zylevellist::principalMapStep();
    ZyPlayerData* player = ZyDataManager::sharedInstance()->getPlayerData();
    const bool branchOpen = player && player->getIsOpenBranchLineMap();
    int place = 0;
    for (const auto& entry : *chapters) {
        // Counted before the skips below, so it is the place in the cache and not the number of
        // chapters listed so far.
        const int i = place++;
        ZyLevelData* chapter = entry.second;
        engine::Array* maps = chapter ? chapter->getMaps() : nullptr;
        if (!maps) continue;
        int lo = kNoMapId, hi = 0;
        for (engine::Object* o : *maps) {
            auto* map = static_cast<ZyFirstLevel*>(o);
            if (map->getLevelId() < lo) lo = map->getLevelId();
            if (map->getLevelId() > hi) hi = map->getLevelId();
        }
        // The name comes from the chapter's first map in file order.
        if (maps->count() > 0)
            chapter->setLevelName(maps->objectAtIndexAs<ZyFirstLevel>(0)->getChapterName());
        bool cleared = false;
        if (zylevellist::isBranchChapter(entry.first)) {
            // Step 1019 or a closed branch track leaves the chapter out; step 1020 with the track
            // open lists it. A branch chapter is not compared with the step any further and stays
            // marked new.
            if (step < zylevellist::kOpenSecondaryCheckpoint || !branchOpen) continue;
        } else if (hi < step) {
            // With maps 1001 to 1005 the chapter is cleared from step 1006 on; at step 1005 its
            // last map is still to be played and it is listed as new.
            cleared = true;
        } else if (i > 0 && step < lo) {
            // Not reached yet, as with a lowest map of 1006 at step 1005. A principal chapter in
            // the first place is kept whatever the step.
            continue;
        }
        chapter->setNew(!cleared);
        // Newest first.
        m_chapters->insertObject(chapter, 0);
    }
}

// Expects the parameter that tableCellAtIndex gave the button; a tap does nothing when that is no
// chapter or the list has no navigation controller.
void ZyMapLevelList::enterActivityBattleCallback(engine::Object* chapter) {
    auto* level = dynamic_cast<ZyLevelData*>(chapter);
    ZyNavigationController* controller = getNavigationController();
    if (!level || !controller) return;
    // A copy: the next read of the map cache rebuilds the chapters.
    engine::Array* maps = engine::Array::create();
    if (level->getMaps()) maps->addObjectsFromArray(level->getMaps());
    if (ZyFirstLevelList* list = ZyFirstLevelList::create(maps))
        controller->pushLayer(list, kZyAnimationHorizontal, ZyNavigationController::kScreenZOrder);
}

void ZyMapLevelList::onEnter() {
    ZyLayer::onEnter();
    setNavigationTitle(CGameData::sharedInstance()->GetDisStr(kTitleText));
    // The bottom border belongs to the controller and the stage list sets it too, so its state is
    // set again on each entry.
    if (ZyNavigationController* controller = getNavigationController()) {
        ZyBottomBorder* bar = controller->getBottomBorder();
        bar->setFuncButtonState(kZyButtonStateDisabled);
        bar->setFuncButtonTitleVisible(false);
    }
}

void ZyMapLevelList::popOperationInRootLayerNotify() {
    SceneManager::sharedInstance()->goHomeMap(nullptr);
}

engine::Size ZyMapLevelList::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned ZyMapLevelList::numberOfCellsInTableView(engine::TableView* /*table*/) {
    return m_chapters->count();
}

engine::TableViewCell* ZyMapLevelList::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ZyMapLevelListCell*>(table->dequeueCell());
    if (!cell) cell = ZyMapLevelListCell::create();
    if (!cell) return nullptr;
    ZyLevelData* chapter =
        idx < m_chapters->count() ? m_chapters->objectAtIndexAs<ZyLevelData>(idx) : nullptr;
    // A reused row still carries the last chapter's name, mark and callback, so all of them are
    // set again here and below.
    cell->setActivityData(chapter);
    if (chapter) {
        cell->setActivityPassed(!chapter->isNew());
        cell->setButtonTouchEvent(
            this,
            engine::selector<engine::ObjectSelector>(&ZyMapLevelList::enterActivityBattleCallback),
            chapter);
    }
    return cell;
}
