// What the chapter, map and stage lists share: the player's progress on the two tracks, the
// table they fill from the top and the row each of them is built round.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Selector.h"
#include "engine/ui/TableView.h"

class ZyButton;
class ZyLabel;
class ZySprite;
class ZyTableView;

namespace zylevellist {

// Map ids above this belong to the branch track; chapters 7 to 10 are the branch chapters, listed
// from this principal map step on while the branch track is open.
const int kBranchMapIdFloor = 2000;
const int kFirstBranchChapter = 7;
const int kLastBranchChapter = 10;
const int kOpenSecondaryCheckpoint = 1020;
// A principal map step below 1 counts as this map.
const int kFirstPrincipalMap = 1001;

bool isBranchMap(int mapId);
bool isBranchChapter(int chapterId);
// The player's principal map step, below 1 counted as the first map; the first map without a
// player.
int principalMapStep();
int branchMapStep();
// The map and position steps of the track a map belongs to (the principal map step as above).
int mapStepOfTrack(int mapId);
int positionStepOfTrack(int mapId);

// The list's table: `width` wide and the window's height less 430 high, 15 points from the left
// edge and 150 above the bottom, filled from the top.
ZyTableView* createTable(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                         float width);

// An image file, else an empty sprite, so that a row is always whole.
ZySprite* picture(const std::string& file);

// The parts every row has: the row button centred in the cell, the name label and the two marks.
// Positions are taken from the button picture's lower-left corner.
struct Row {
    ZyButton* button = nullptr;
    engine::Point origin;  // the lower-left corner of the button's picture, in the cell
    engine::Size size;     // the button picture's size
    ZyLabel* name = nullptr;
    ZySprite* clear = nullptr;
    ZySprite* fresh = nullptr;

    // Builds the row into the cell: the name label (anchor left-middle) at x `nameX`, 5 points
    // above the middle of the picture, and the marks (anchor left-middle, hidden) at x `marksX`,
    // 35 points above it; a stage row's name starts from a placeholder text.
    void build(engine::Node* cell, const engine::Size& cellSize, float nameX, bool placeholder,
               float marksX);
    // Shows "clear.png" for a cleared row, else "new.png".
    void showMark(bool cleared);
    // The row button's callback, with its parameter (not held).
    void setButtonTouchEvent(engine::Object* target, engine::ObjectSelector selector,
                             engine::Object* parameter);
};

}  // namespace zylevellist
