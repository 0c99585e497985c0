// The bonus multiplier labels of a row in a weekly window, shared by the activity and map rows.
#pragma once

#include "engine/base/Color.h"

class ZyLabel;

// The colours of the activity screens' rows.
namespace zyactivity {
// Countdowns, values and multipliers that do not favour the player.
const engine::Color3 kLightBlue(26, 204, 255);
// Multipliers that favour the player.
const engine::Color3 kYellow(255, 255, 0);
// An ended countdown.
const engine::Color3 kRed(255, 26, 26);
const float kRowHeight = 120;
}  // namespace zyactivity

namespace zybonus {

// The three labels, right-anchored at one spot of the row.
struct Labels {
    ZyLabel* stamina = nullptr;
    ZyLabel* coins = nullptr;
    ZyLabel* drops = nullptr;
};

void hide(const Labels& labels);
// Hides the three, then shows each multiplier that is not 1.0 with its display string (431
// stamina cost, 387 coins, 386 drop rate), yellow when it favours the player (a cost below 1,
// the others above 1), else light blue. The first stands 70 points left of `rowRight`; more push
// the stamina and coin labels to 220 and 380 points, so they read from the right: drop rate,
// coins, stamina. Gives how many show.
int show(const Labels& labels, float stamina, float coins, float drops, float rowRight);

}  // namespace zybonus
